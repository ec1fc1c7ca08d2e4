/*
 * Runs the pop as a chain in which each step starts the next: the grow tween's completion starts
 * the stay routine, which calls HideFx, whose completion deactivates the object. ShowFx can be
 * called again at any point, because it first clears whatever is left of an earlier run.
 */
#include "modules/uifx/LabelPopupFx.h"

#include "engine/core/Runtime.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Tarnwick::Common::Modules::UI {

void LabelPopupFx::OnDisabled() {
    engine::Tweens::KillAll(GetTransform(), false);
}

void LabelPopupFx::ShowFx() {
    auto& transform = GetTransform();
    engine::Tweens::KillAll(transform, false);
    // A stay left from an earlier showing would otherwise hide the restarted label too soon.
    StopAllRoutines();
    transform.SetLocalScale({startScale, startScale, startScale});
    engine::Tween::Scale(transform, 1.f, animationTime)
        .SetEase(engine::Ease::OutBack)
        .OnComplete(engine::WeakCallback(this, [](LabelPopupFx& fx) {
            // The stay begins only on a label that is still active and enabled.
            if (fx.IsActiveAndEnabled())
                fx.StartRoutine(fx.StayThenHide());
        }));
}

engine::Routine LabelPopupFx::StayThenHide() {
    co_await engine::WaitSeconds{showDuration};
    HideFx();
}

void LabelPopupFx::HideFx() {
    engine::Tween::Scale(GetTransform(), 0.f, animationTime)
        .SetEase(engine::Ease::InBack)
        .OnComplete(
            engine::WeakCallback(&GetObject(), [](engine::SceneObject& object) { object.SetActive(false); }));
}

void LabelPopupFx::DescribeFields(engine::FieldTable<LabelPopupFx>& f) {
    f.Field("animationTime", &LabelPopupFx::animationTime)
        .Field("showDuration", &LabelPopupFx::showDuration)
        .Field("startScale", &LabelPopupFx::startScale);
}

}  // namespace Tarnwick::Common::Modules::UI
