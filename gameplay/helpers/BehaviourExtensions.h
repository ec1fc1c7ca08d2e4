#pragma once
// Timers that run as per-frame routines on a component, so they die with it (and stop when it is
// deactivated). A timer waits `delay` seconds of game time, or with ignoreTimeScale of real time (tested
// once per frame, so it keeps its pace while the game's time scale is 0), calls the action, and repeats
// when repeatable, keeping its pace: calls fall due at delay, 2 x delay, ... from the start (no drift by the
// frame each call happens in).
//
//   _blink = BehaviourExtensions::StartBehaviourTimer(this, 1, true, [this] { Blink(); });
//   BehaviourExtensions::StopBehaviourTimer(this, _blink);
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace BehaviourExtensions {

using Action = std::function<void()>;

// Empty handle for no component.
engine::RoutineHandle StartBehaviourTimer(engine::Component* component, float delay, Action action);
engine::RoutineHandle StartBehaviourTimer(engine::Component* component, float delay, bool repeatable,
                                          Action action);
engine::RoutineHandle StartBehaviourTimer(engine::Component* component, float delay, bool repeatable,
                                          bool ignoreTimeScale, Action action);
// Stops the timer (when the component still exists) and clears the handle.
void StopBehaviourTimer(engine::Component* component, engine::RoutineHandle& handle);

inline engine::ui::RectTransform* AsUiRect(const engine::Component& component) {
    return engine::ui::RectOf(component.GetObject());
}

}  // namespace BehaviourExtensions
