#pragma once
// Per-frame routines: C++20 coroutines that the engine resumes in the frame phases their waits name.
//
//   engine::Routine Blink(Light& light) {
//       while (true) {
//           light.Toggle();
//           co_await engine::WaitSeconds{0.5};
//       }
//   }
//   RoutineHandle h = component.StartRoutine(Blink(light));
//
// A routine runs at once up to its first wait when it is started on a component (or on the runtime's
// RoutineRunner). Waits resume in Slot::Routines of a later frame (next frame, seconds of game or real time,
// a condition checked once per frame), in Slot::EndOfFrame (WaitEndOfFrame) or in Slot::FixedAfterSimulation
// (WaitFixedStep). A zero-second wait resumes in the next frame. Every routine of a component stops when the
// component is disabled, its object deactivated or either destroyed: its frame is destroyed and never
// resumed. An exception escaping a routine ends it and is logged as an exception with its component.
#include <coroutine>
#include <cstdint>
#include <exception>

#include "engine/core/RuntimeFwd.h"
#include "reactive/Scheduler.h"

namespace engine {

class Component;

// Names one started routine, to stop it later. Empty when the start failed or the routine ended at once.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Engine bookkeeping, set when the routine is started.
        Runtime* runtime = nullptr;
        Component* owner = nullptr;
        rx::Scheduler::Ticket ticket;
        bool (*check)(void*) = nullptr;  // the pending WaitUntil/WaitWhile condition
        void* checkContext = nullptr;
        std::uint64_t id = 0;
        bool running = false;
        bool stopRequested = false;
        std::exception_ptr error;
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is simply discarded.
    ~Routine();

    CoroutineHandle Release() {
        auto h = _h;
        _h = {};
        return h;
    }

private:
    explicit Routine(CoroutineHandle h) : _h(h) {}
    CoroutineHandle _h;
};

namespace detail {
enum class RoutineWait : std::uint8_t {
    NextFrame,
    GameSeconds,
    RealSeconds,
    EndOfFrame,
    FixedStep,
    Condition
};
void ScheduleRoutine(Routine::promise_type& p, RoutineWait wait, double seconds);
void ResumeRoutine(Routine::promise_type& p);
// Ends a routine that is not running now (or marks a running one to end when it suspends).
void StopRoutine(Routine::CoroutineHandle h);
// Removes a routine from its owner, cancels its wait and destroys its frame.
void FinishRoutine(Routine::CoroutineHandle h);
// Starts a routine for `owner` (already registered in its list): runs it up to its first wait.
void BeginRoutine(Routine::CoroutineHandle h, Runtime& runtime, Component* owner, std::uint64_t id);

template <RoutineWait W>
struct SimpleWait {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const { ScheduleRoutine(h.promise(), W, seconds); }
    void await_resume() const noexcept {}
};

template <class F, bool Until>
struct ConditionWait {
    F predicate;
    static bool Check(void* self) {
        auto& pred = static_cast<ConditionWait*>(self)->predicate;
        return Until ? static_cast<bool>(pred()) : !static_cast<bool>(pred());
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) {
        h.promise().check = &Check;
        h.promise().checkContext = this;
        ScheduleRoutine(h.promise(), RoutineWait::Condition, 0);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame's routine pass.
struct NextFrame : detail::SimpleWait<detail::RoutineWait::NextFrame> {};
// Resume once `seconds` of game time have passed (never, while the time scale is 0).
struct WaitSeconds : detail::SimpleWait<detail::RoutineWait::GameSeconds> {};
// Resume once `seconds` of real time have passed, whatever the time scale.
struct WaitRealSeconds : detail::SimpleWait<detail::RoutineWait::RealSeconds> {};
// Resume at the end of this frame (phase 10).
struct WaitEndOfFrame : detail::SimpleWait<detail::RoutineWait::EndOfFrame> {};
// Resume after the next physics step's collision callbacks (possibly in this frame).
struct WaitFixedStep : detail::SimpleWait<detail::RoutineWait::FixedStep> {};

// Resume in the first later frame in which `predicate()` is true (checked once per frame).
template <class F>
detail::ConditionWait<F, true> WaitUntil(F predicate) {
    return {std::move(predicate)};
}
// Resume in the first later frame in which `predicate()` is false.
template <class F>
detail::ConditionWait<F, false> WaitWhile(F predicate) {
    return {std::move(predicate)};
}

}  // namespace engine
