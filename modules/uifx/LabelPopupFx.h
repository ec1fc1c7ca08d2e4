#pragma once
// A label that pops in, stays and pops out: every time it is enabled it scales from startScale to 1 over
// animationTime (back-out), stays showDuration seconds, then HideFx scales it to 0 over animationTime
// (back-in) and deactivates the object. With the defaults: full size at 0.5 s, shrinking from 1.5 s,
// inactive at 2 s.
//
// Disabling the label stops its pop (tweens killed where they are, the stay wait ends with the component's
// routines); the next enabling starts over from startScale.
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace Tarnwick::Common::Modules::UI {

class LabelPopupFx : public engine::Component {
    ENGINE_TYPE(LabelPopupFx, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    float animationTime = 0.5f;
    float showDuration = 1;
    float startScale = 0.3f;

    void OnEnabled() override { ShowFx(); }
    void OnDisabled() override;

    void ShowFx();
    void HideFx();

    static void DescribeFields(engine::FieldTable<LabelPopupFx>& f);

private:
    engine::Routine StayThenHide();
};

}  // namespace Tarnwick::Common::Modules::UI
