#include "gameplay/helpers/BehaviourExtensions.h"

#include "engine/core/Runtime.h"

namespace BehaviourExtensions {

namespace {

// Due times are counted from the start (start + n x delay) rather than from each resume, and a clock within
// a microsecond of the due time counts as due: summed frame deltas never land exactly on it, and each wait
// would otherwise slip by one frame.
engine::Routine TimerBehaviourCoroutine(engine::Runtime& runtime, float delay, bool repeatable,
                                        bool ignoreTimeScale, Action action) {
    const auto now = [&runtime, ignoreTimeScale] {
        return ignoreTimeScale ? runtime.Time().RealTime() : runtime.Time().GameTime();
    };
    double due = now();
    do {
        due += delay;
        co_await engine::WaitUntil([&] { return now() >= due - 1e-6; });
        if (action)
            action();
    } while (repeatable);
}

}  // namespace

engine::RoutineHandle StartBehaviourTimer(engine::Component* component, float delay, Action action) {
    return StartBehaviourTimer(component, delay, false, false, std::move(action));
}

engine::RoutineHandle StartBehaviourTimer(engine::Component* component, float delay, bool repeatable,
                                          Action action) {
    return StartBehaviourTimer(component, delay, repeatable, false, std::move(action));
}

engine::RoutineHandle StartBehaviourTimer(engine::Component* component, float delay, bool repeatable,
                                          bool ignoreTimeScale, Action action) {
    if (!component)
        return {};
    return component->StartRoutine(TimerBehaviourCoroutine(component->GetRuntime(), delay, repeatable,
                                                           ignoreTimeScale, std::move(action)));
}

void StopBehaviourTimer(engine::Component* component, engine::RoutineHandle& handle) {
    if (!handle)
        return;
    if (component)
        component->StopRoutine(handle);
    handle = {};
}

}  // namespace BehaviourExtensions
