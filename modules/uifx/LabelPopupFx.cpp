#include "modules/uifx/LabelPopupFx.h"

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Tarnwick::Common::Modules::UI {

void LabelPopupFx::OnDisabled() {
    engine::Tweens::KillAll(GetTransform(), false);
}

void LabelPopupFx::ShowFx() {
    auto& transform = GetTransform();
    engine::Tweens::KillAll(transform, false);
    StopAllRoutines();
    transform.SetLocalScale({startScale, startScale, startScale});
    engine::Handle<LabelPopupFx> self(this);
    engine::Tween::Scale(transform, 1.f, animationTime).SetEase(engine::Ease::OutBack).OnComplete([self] {
        if (self && self->IsActiveAndEnabled())
            self->StartRoutine(self->StayThenHide());
    });
}

engine::Routine LabelPopupFx::StayThenHide() {
    co_await engine::WaitSeconds{showDuration};
    HideFx();
}

void LabelPopupFx::HideFx() {
    engine::Handle<engine::SceneObject> object(&GetObject());
    engine::Tween::Scale(GetTransform(), 0.f, animationTime)
        .SetEase(engine::Ease::InBack)
        .OnComplete([object] {
            if (object)
                object->SetActive(false);
        });
}

void LabelPopupFx::DescribeFields(engine::FieldTable<LabelPopupFx>& f) {
    f.Field("animationTime", &LabelPopupFx::animationTime)
        .Field("showDuration", &LabelPopupFx::showDuration)
        .Field("startScale", &LabelPopupFx::startScale);
}

}  // namespace Tarnwick::Common::Modules::UI
