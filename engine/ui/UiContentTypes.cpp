/*
 * Fills the runtime's component catalogue with the UI types, then hands the same runtime to the
 * animation and particle registrations. RectTransform goes in separately as a transform, with its
 * own read and copy callbacks; the other UI types are registered as components.
 */
#include "engine/ui/UiContentTypes.h"

#include "engine/animation/AnimationContentTypes.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleContentTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void RegisterUiContentTypes(Runtime& runtime) {
    ComponentTypes& types = *runtime.Holder<ComponentTypes>();
    // Both callbacks work from the same field table, so a field described there is both read from
    // JSON and copied between objects.
    types.RegisterTransform<RectTransform>(
        "rect",
        [](RectTransform& t, const nlohmann::json& j, ReadContext& ctx) {
            return FieldsOf<RectTransform>().ReadObject(&t, j, ctx);
        },
        [](RectTransform& d, const RectTransform& s, CopyContext& ctx) {
            // Reading the anchored position first folds a pending plain-transform move into the fields.
            (void)s.AnchoredPosition();
            // Has to follow the read above, or the copy would carry the values from before the
            // pending move.
            FieldsOf<RectTransform>().CopyObject(&d, &s, ctx);
        });
    types.Register<Canvas>();
    types.Register<CanvasScaler>();
    types.Register<CanvasGroup>();
    types.Register<GraphicRaycaster>();
    types.Register<Image>();
    types.Register<Text>();
    // Binds the action name "Press" to the member function; it is the one registration here that
    // adds an action.
    types.Register<Button>().Action("Press", &Button::Press);
    types.Register<Scrollbar>();
    types.Register<HorizontalLayoutGroup>();
    types.Register<VerticalLayoutGroup>();
    types.Register<GridLayoutGroup>();
    types.Register<LayoutElement>();
    types.Register<ContentSizeFitter>();
    types.Register<EventTrigger>();
    anim::RegisterAnimationContentTypes(runtime);
    fx::RegisterParticleContentTypes(runtime);
}

}  // namespace engine::ui
