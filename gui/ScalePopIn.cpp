/*
 * Scales elements up from a reduced size, all starting together but each taking longer than the
 * one before. The component completes earlier tweens before a new run, because the run reads its
 * target scales from the elements themselves.
 */
#include "gui/ScalePopIn.h"

#include "engine/core/WeakCallback.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Orvel::Gui {

void CompleteElementTweens(std::span<const engine::Handle<engine::SceneObject>> elements) {
    for (const auto& element : elements) {
        if (auto* object = element.Get())
            engine::Tweens::KillAll(object->GetTransform(), true);
    }
}

// With animationTime 0.3, delay 0.1 and three active elements the durations are 0.3, 0.4 and 0.5;
// the result is 0.6, one delay past the longest.
float StartScalePopIn(std::span<const engine::Handle<engine::SceneObject>> elements, float animationTime,
                      float delayBetweenElements, float startScale,
                      const std::function<void()>& onElementEnded) {
    float time = animationTime;
    for (const auto& element : elements) {
        auto* object = element.Get();
        // Skipped before time grows, so a missing or inactive element leaves no gap in the
        // stagger.
        if (!object || !object->ActiveInHierarchy())
            continue;
        auto& transform = object->GetTransform();
        // Read before shrinking: at scale 2 with startScale 0.5 the element starts at 1 and
        // returns to 2.
        const engine::Vec3 finalScale = transform.LocalScale();
        transform.SetLocalScale(finalScale * startScale);
        engine::Handle<engine::Transform> target(&transform);
        engine::Tween::Scale(transform, finalScale, time)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([target, finalScale, onElementEnded] {
                // The transform may be gone by now, yet onElementEnded is still called.
                if (auto* t = target.Get())
                    t->SetLocalScale(finalScale);
                if (onElementEnded)
                    onElementEnded();
            });
        time += delayBetweenElements;
    }
    return time;
}

void ScalePopInComponent::StartPopIn() {
    CompletePopIn();
    StartScalePopIn(elements, animationTime, delayBetweenElements, startScale,
                    engine::WeakCallback(this, [](ScalePopInComponent& self) { self.EffectEnded.Invoke(); }));
}

void ScalePopInComponent::DescribeFields(engine::FieldTable<ScalePopInComponent>& f) {
    f.Field("animationTime", &ScalePopInComponent::animationTime)
        .Field("delayBetweenElements", &ScalePopInComponent::delayBetweenElements)
        .Field("startScale", &ScalePopInComponent::startScale)
        .Field("elements", &ScalePopInComponent::elements);
}

}  // namespace Orvel::Gui
