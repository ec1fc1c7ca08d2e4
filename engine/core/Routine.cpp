/*
 * Drives coroutine frames through the scheduler. A wait calls ScheduleRoutine, which keeps the
 * ticket in the promise; when it fires, ResumeRoutine runs the coroutine to its next wait, and
 * FinishRoutine destroys the frame once it is done or a stop was requested. Condition waits pass
 * through CheckCondition, which schedules itself again each frame until the check holds.
 * BeginRoutine makes the first resume, and StopRoutine ends a routine from outside.
 */
#include "engine/core/Routine.h"

#include <utility>

#include "engine/core/Runtime.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h)
            _h.destroy();
        _h = o._h;
        o._h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_h)
        _h.destroy();
}

namespace detail {

namespace {
void CheckCondition(Routine::promise_type& p) {
    p.ticket = {};
    bool satisfied = false;
    try {
        satisfied = p.check(p.checkContext);
    } catch (...) {
        // The predicate runs outside the coroutine, so the routine cannot catch this exception; it
        // ends without being resumed.
        p.runtime->ReportException(std::current_exception(), p.owner);
        FinishRoutine(Routine::CoroutineHandle::from_promise(p));
        return;
    }
    if (satisfied) {
        p.check = nullptr;
        p.checkContext = nullptr;
        ResumeRoutine(p);
    } else {
        ScheduleRoutine(p, RoutineWait::Condition, 0);
    }
}
}  // namespace

void ScheduleRoutine(Routine::promise_type& p, RoutineWait wait, double seconds) {
    // A routine stopped while running must not leave a callback behind, as its frame is destroyed
    // as soon as it suspends.
    if (p.stopRequested || !p.runtime)
        return;
    rx::Scheduler& s = p.runtime->Scheduler();
    Routine::promise_type* pp = &p;  // one pointer: the callback stays in std::function's local buffer
    auto resume = [pp] { ResumeRoutine(*pp); };
    switch (wait) {
        case RoutineWait::NextFrame:
            p.ticket = s.NextFrame(rx::Slot::Routines, resume);
            break;
        case RoutineWait::GameSeconds:
            p.ticket = s.After(rx::TimeDomain::Game, seconds, resume, rx::Slot::Routines);
            break;
        case RoutineWait::RealSeconds:
            p.ticket = s.After(rx::TimeDomain::Real, seconds, resume, rx::Slot::Routines);
            break;
        case RoutineWait::EndOfFrame:
            p.ticket = s.Once(rx::Slot::EndOfFrame, resume);
            break;
        case RoutineWait::FixedStep:
            p.ticket = s.Once(rx::Slot::FixedAfterSimulation, resume);
            break;
        case RoutineWait::Condition:
            p.ticket = s.NextFrame(rx::Slot::Routines, [pp] { CheckCondition(*pp); });
            break;
    }
}

void ResumeRoutine(Routine::promise_type& p) {
    auto h = Routine::CoroutineHandle::from_promise(p);
    p.ticket = {};
    p.running = true;
    h.resume();
    p.running = false;
    // An escaped exception also brings the coroutine to its final suspend, so h.done() holds below
    // and the frame is destroyed after the report.
    if (p.error) {
        auto error = std::exchange(p.error, nullptr);
        p.runtime->ReportException(error, p.owner);
    }
    if (h.done() || p.stopRequested)
        FinishRoutine(h);
}

void FinishRoutine(Routine::CoroutineHandle h) {
    auto& p = h.promise();
    // The owner is already null here if StopRoutine asked for the end.
    if (p.owner) {
        p.owner->ForgetRoutine(h);
        p.owner = nullptr;
    }
    if (p.ticket && p.runtime)
        p.runtime->Scheduler().Cancel(p.ticket);
    h.destroy();
}

void StopRoutine(Routine::CoroutineHandle h) {
    auto& p = h.promise();
    p.owner = nullptr;
    if (p.ticket && p.runtime)
        p.runtime->Scheduler().Cancel(p.ticket);
    // A frame cannot be destroyed while its own code is executing.
    if (p.running)
        p.stopRequested = true;  // it ends when it next suspends, inside ResumeRoutine
    else
        h.destroy();
}

void BeginRoutine(Routine::CoroutineHandle h, Runtime& runtime, Component* owner, std::uint64_t id) {
    auto& p = h.promise();
    p.runtime = &runtime;
    p.owner = owner;
    p.id = id;
    ResumeRoutine(p);
}

}  // namespace detail

}  // namespace engine
