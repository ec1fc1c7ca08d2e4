#include "gui/GuiPopupTweener.h"

#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Orvel::Gui {

void GuiPopupTweener::CancelTween() {
    for (const auto& element : elements) {
        if (auto* object = element.Get())
            engine::Tweens::KillAll(object->GetTransform(), true);
    }
}

void GuiPopupTweener::StartOpenTween() {
    CancelTween();
    _time = animationTime;
    engine::Handle<GuiPopupTweener> self(this);
    for (const auto& element : elements) {
        auto* object = element.Get();
        if (!object || !object->ActiveInHierarchy())
            continue;
        auto& transform = object->GetTransform();
        const engine::Vec3 finalScale = transform.LocalScale();
        transform.SetLocalScale(finalScale * startScale);
        engine::Handle<engine::Transform> target(&transform);
        engine::Tween::Scale(transform, finalScale, _time)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([self, target, finalScale] {
                if (auto* t = target.Get())
                    t->SetLocalScale(finalScale);
                if (self)
                    self->EffectEnded.Invoke();
            });
        _time += delayBetweenElements;
    }
}

void GuiPopupTweener::DescribeFields(engine::FieldTable<GuiPopupTweener>& f) {
    f.Field("animationTime", &GuiPopupTweener::animationTime)
        .Field("delayBetweenElements", &GuiPopupTweener::delayBetweenElements)
        .Field("startScale", &GuiPopupTweener::startScale)
        .Field("elements", &GuiPopupTweener::elements);
}

}  // namespace Orvel::Gui
