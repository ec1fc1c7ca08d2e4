#pragma once
// Starting per-frame routines without a component of one's own: they run on the runtime's routine runner, a
// component on a persistent object, so they survive scene changes and whoever started them. The runner is
// the current runtime's (engine::Runtime::Routines()); nothing is cached here, so a fresh runtime brings a
// fresh runner.
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace Orvel::Utils::RoutineExtension {

// Runs the routine at once up to its first wait; the handle stops it (empty if it ended at once).
inline engine::RoutineHandle Run(engine::Routine routine) {
    return engine::Runtime::Current().Routines().Run(std::move(routine));
}
// Ends a routine started by Run; a handle of one that already ended is ignored.
inline void Stop(engine::RoutineHandle& handle) {
    engine::Runtime::Current().Routines().Stop(handle);
}

}  // namespace Orvel::Utils::RoutineExtension
