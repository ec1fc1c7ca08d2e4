#pragma once
// The staggered scale pop-in shared by GuiPopupTweener and the window pop-up effect of modules/uifx.
//
// Each element active in the hierarchy, in list order, keeps its present local scale as its final scale,
// starts from final x startScale and tweens back to it with the back-out easing (overshoot, then settle).
// All tweens start together; the stagger comes from growing durations: animationTime, + delay, + 2 x delay,
// ... counted over the animated elements only (an inactive element takes no step). When an element's tween
// completes (or is completed early by CompleteElementTweens) its final scale is set exactly and
// `onElementEnded` runs, once per animated element.
#include <functional>
#include <span>
#include <vector>

#include "core/CallbackList.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::Gui {

// Completes every running tween of the elements, so a restart first restores their final scales and they
// never shrink further with each start.
void CompleteElementTweens(std::span<const engine::Handle<engine::SceneObject>> elements);

// Returns the duration the next element would have had (animationTime + n x delay for n animated ones).
float StartScalePopIn(std::span<const engine::Handle<engine::SceneObject>> elements, float animationTime,
                      float delayBetweenElements, float startScale,
                      const std::function<void()>& onElementEnded);

// The authored settings and the run of the pop-in, for the components that offer it under their own names.
class ScalePopInComponent : public engine::Component {
    ENGINE_TYPE(ScalePopInComponent, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    float animationTime = 0.5f;
    float delayBetweenElements = 0.2f;
    float startScale = 0.3f;
    std::vector<engine::Handle<engine::SceneObject>> elements;

    // Raised once per animated element as it settles.
    Orvel::Common::CallbackList<> EffectEnded;

    static void DescribeFields(engine::FieldTable<ScalePopInComponent>& f);

protected:
    ScalePopInComponent() = default;
    // Completes every running pop first (restoring the final scales), then pops the elements in.
    void StartPopIn();
    void CompletePopIn() { CompleteElementTweens(elements); }
};

}  // namespace Orvel::Gui
