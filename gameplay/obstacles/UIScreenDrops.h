#pragma once
// A burst of coloured drops over the screen (the pooled `ScreenDrops`, shown on the overlay canvas):
// `Init` scatters every drop over the canvas (x within ±its width, y within ±its height, any turn about the
// screen axis), tints it, and fades the whole group in over 0.3 s and, after a delay of `showTime` from the
// same moment, out over 1 s, in unscaled time. Returning it to the pool is its spawner's business.
#include <vector>

#include "engine/reflect/FieldTable.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "gui/BaseSceneObject.h"

namespace Orvel::Wobblecrash::Gui {

class UIScreenDrops final : public BaseSceneObject {
    ENGINE_TYPE(UIScreenDrops, BaseSceneObject)

public:
    std::vector<engine::Handle<engine::ui::Image>> drops;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;

    static void DescribeFields(engine::FieldTable<UIScreenDrops>& f);

    void Init(engine::Color color, float showTime);

private:
    engine::Tween _fadeIn;
    engine::Tween _fadeOut;
};

}  // namespace Orvel::Wobblecrash::Gui
