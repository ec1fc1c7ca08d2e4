#pragma once
// The process-wide routine runner: a component on a persistent object ("RoutineRunner") that the runtime
// creates at start-up, for code that has no component of its own. Its routines survive scene changes and the
// components that started them.
#include "engine/core/Component.h"

namespace engine {

class RoutineRunner final : public Component {
    ENGINE_TYPE(RoutineRunner, Component)

public:
    RoutineHandle Run(Routine routine) { return StartRoutine(std::move(routine)); }
    void Stop(RoutineHandle& handle) { StopRoutine(handle); }
};

}  // namespace engine
