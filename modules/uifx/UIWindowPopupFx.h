#pragma once
// A window whose elements pop in one after another: StartFx completes any pop still running (restoring the
// final scales), then runs the staggered scale pop-in of gui/ScalePopIn.h over the elements active in the
// scene. EffectEnded is raised once per animated element as it settles: with the defaults and three active
// elements at 0.5 s, 0.7 s and 0.9 s; an inactive element is skipped and takes no stagger step.
#include "gui/ScalePopIn.h"

namespace Tarnwick::Common::Modules::UI {

class UIWindowPopupFx : public Orvel::Gui::ScalePopInComponent {
    ENGINE_TYPE(UIWindowPopupFx, Orvel::Gui::ScalePopInComponent)

public:
    void StartFx() { StartPopIn(); }
    // Completes every running pop of the elements (their completions run).
    void CancelFx() { CompletePopIn(); }

    static void DescribeFields(engine::FieldTable<UIWindowPopupFx>& f) {
        f.template Base<Orvel::Gui::ScalePopInComponent>();
    }
};

}  // namespace Tarnwick::Common::Modules::UI
