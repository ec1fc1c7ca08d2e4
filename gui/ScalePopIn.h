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

#include "engine/content/ObjectReference.h"
#include "engine/core/SceneObject.h"

namespace Orvel::Gui {

// Completes every running tween of the elements, so a restart first restores their final scales and they
// never shrink further with each start.
void CompleteElementTweens(std::span<const engine::Handle<engine::SceneObject>> elements);

// Returns the duration the next element would have had (animationTime + n x delay for n animated ones).
float StartScalePopIn(std::span<const engine::Handle<engine::SceneObject>> elements, float animationTime,
                      float delayBetweenElements, float startScale,
                      const std::function<void()>& onElementEnded);

}  // namespace Orvel::Gui
