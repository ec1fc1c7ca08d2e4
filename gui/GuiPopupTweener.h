#pragma once
// Pops a list of child elements in with a scale tween (back-out easing), staggered as gui/ScalePopIn.h
// tells: durations animationTime, + delayBetweenElements, + 2 x ..., counting only the elements active in the
// hierarchy. EffectEnded is raised once per element as its tween completes.
#include "gui/ScalePopIn.h"

namespace Orvel::Gui {

class GuiPopupTweener : public ScalePopInComponent {
    ENGINE_TYPE(GuiPopupTweener, ScalePopInComponent)

public:
    // Completes every running tween of the elements first (restoring their final scales), then pops them in.
    void StartOpenTween() { StartPopIn(); }
    // Completes every running tween of the elements.
    void CancelTween() { CompletePopIn(); }

    static void DescribeFields(engine::FieldTable<GuiPopupTweener>& f) {
        f.template Base<ScalePopInComponent>();
    }
};

}  // namespace Orvel::Gui
