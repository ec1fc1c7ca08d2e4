#include "engine/ui/UiContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonClickEvent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void RegisterUiContentTypes(Runtime& runtime) {
    auto& types = *runtime.Holder<ComponentTypes>();
    if (types.FindByType(Canvas::StaticType()))
        return;
    types.RegisterTransform<RectTransform>("rect");
    types.Register<Canvas>();
    types.Register<CanvasScaler>();
    types.Register<CanvasGroup>();
    types.Register<GraphicRaycaster>();
    types.Register<Image>();
    types.Register<Text>();
    types.Register<Button>().Action("Press", &Button::Press);
    types.Register<ButtonClickEvent>();
}

}  // namespace engine::ui
