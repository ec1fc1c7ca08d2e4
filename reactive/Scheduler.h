#pragma once
// The frame scheduler: the one clock-and-phase queue under every timed thing (timers, delays, every-frame and
// every-physics-step streams, task waits, the engine's per-frame routines, delayed actions, tweens).
//
// The frame loop (or a test) drives it: BeginFrame() with the new clocks, then Run(slot) at each slot's place
// in the frame. Scheduled callbacks never run in the pass of a slot that is already under way when they are
// scheduled; timers and next-frame waits never run in the frame that created them.
//
// Two APIs: Tickets (allocation-free once the pool is warm and the callback fits std::function's small
// buffer, e.g. a lambda capturing one or two pointers; for per-frame engine machinery) and Disposables (for
// reactive consumers that keep handles in bags).
//
// Errors: an exception escaping a scheduled callback ends that callback only; the pass goes on and the error
// goes to the unhandled-error sink (which coroutine tasks use too). The default sink prints to stderr.
//
// The current scheduler: the one ambient pointer of the reactive layer. Whoever owns a scheduler (the
// engine's Runtime, a test) installs it with a CurrentScope; stream sources, time operators and task waits
// that are not given a scheduler explicitly use Current().
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "reactive/Disposable.h"
#include "reactive/Lifetime.h"

namespace rx {

enum class TimeDomain : std::uint8_t {
    Game,      // scaled game time; stands still at time scale 0
    Unscaled,  // game time ignoring the time scale
    Real,      // wall-clock time since start-up
};

// Places in one frame where the scheduler runs callbacks, in frame order.
enum class Slot : std::uint8_t {
    FrameStart,             // phase 1, after the clocks advance: work posted to the main thread
    FixedBeforeSimulation,  // phase 3, each fixed step: every-physics-step streams
    FixedAfterSimulation,   // phase 3, each fixed step after collision callbacks: "next physics step" waits
    Update,                 // phase 5 after frame updates: every-frame streams, then due timers
    Routines,               // phase 5, last: per-frame routines and task waits (frames, seconds, conditions)
    Tweens,                 // phase 6
    EndOfFrame,             // phase 10
    Count,
};

struct FrameTimes {
    std::int64_t frame = 0;  // frame count; the first frame is 1
    double gameTime = 0;     // scaled; inside fixed steps the fixed clock
    double unscaledTime = 0;
    double realTime = 0;
    double deltaTime = 0;  // scaled delta of this frame (the fixed step inside fixed steps)
    double unscaledDeltaTime = 0;
    double timeScale = 1;

    double Now(TimeDomain d) const {
        switch (d) {
            case TimeDomain::Game:
                return gameTime;
            case TimeDomain::Unscaled:
                return unscaledTime;
            case TimeDomain::Real:
                return realTime;
        }
        return gameTime;
    }
};

class Scheduler {
public:
    using Callback = std::function<void()>;
    using UnhandledErrorSink = std::function<void(std::string_view routineName, std::exception_ptr error)>;

    struct Ticket {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0: no ticket
        explicit operator bool() const { return generation != 0; }
    };

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- driving ---------------------------------------------------------------------------------------
    void BeginFrame(const FrameTimes& times);
    // Updates the clocks within a frame (the frame loop switches game time to the fixed clock for fixed
    // steps).
    void SetTimes(const FrameTimes& times) { _times = times; }
    const FrameTimes& Times() const { return _times; }
    // Runs every callback of `slot` that is due. Callbacks scheduled meanwhile wait for a later pass.
    void Run(Slot slot);

    // --- tickets ---------------------------------------------------------------------------------------
    // Every pass of `slot` from the next one on, until cancelled.
    Ticket Every(Slot slot, Callback fn);
    // Once, at the next pass of `slot` that begins after this call (for EndOfFrame: the end of this frame;
    // for the fixed slots: the next fixed step, which may be in this frame).
    Ticket Once(Slot slot, Callback fn);
    // Once, at the first pass of `slot` in a later frame than this one.
    Ticket NextFrame(Slot slot, Callback fn);
    // Once, in `slot` of the first later frame whose `domain` clock has reached now + seconds (a 0-second
    // timer fires in the next frame). Due timers of one pass fire by due time, then in scheduling order.
    Ticket After(TimeDomain domain, double seconds, Callback fn, Slot slot = Slot::Update);
    // Every `period` seconds of `domain` (first after one period), in `slot`, until cancelled; at most once
    // per pass. A non-positive period fires every frame.
    Ticket Interval(TimeDomain domain, double period, Callback fn, Slot slot = Slot::Update);
    // Cancelling a finished, cancelled or empty ticket is harmless. A cancelled callback is destroyed at once
    // unless it is running, in which case it is destroyed when it returns.
    void Cancel(Ticket& ticket);
    bool IsPending(Ticket ticket) const;

    // --- disposables -----------------------------------------------------------------------------------
    // The same operations as handles: disposing cancels. A handle outliving the scheduler is harmless.
    Disposable EveryDisposable(Slot slot, Callback fn);
    Disposable OnceDisposable(Slot slot, Callback fn);
    Disposable NextFrameDisposable(Slot slot, Callback fn);
    Disposable AfterDisposable(TimeDomain domain, double seconds, Callback fn, Slot slot = Slot::Update);
    Disposable IntervalDisposable(TimeDomain domain, double period, Callback fn, Slot slot = Slot::Update);

    // Number of callbacks waiting (for tests and diagnostics).
    std::size_t PendingCount() const;

    // --- errors ----------------------------------------------------------------------------------------
    // Where errors nobody else handles go: exceptions escaping scheduled callbacks and failed coroutine tasks
    // that nobody observes. An empty sink restores the default (print to stderr).
    void SetUnhandledErrorSink(UnhandledErrorSink sink);
    void ReportUnhandledError(std::string_view routineName, std::exception_ptr error) const;
    // The default sink: one line on stderr with the routine's name and the error's message.
    static void PrintUnhandledError(std::string_view routineName, std::exception_ptr error);

    // --- ownership -------------------------------------------------------------------------------------
    // Ends when the scheduler is destroyed, before any of its callbacks are dropped: coroutine tasks bind to
    // it so that a task still waiting at shutdown is cancelled (its frame destroyed) rather than leaked.
    LifetimeRef OwnerRef() const { return _lifetime.Ref(); }

    // --- the current scheduler -------------------------------------------------------------------------
    // The scheduler installed by the innermost live CurrentScope, or null.
    static Scheduler* TryCurrent();
    // The same, failing with std::logic_error when none is installed.
    static Scheduler& Current();
    // Installs `scheduler` (or none) as current without a scope and returns the previous one; for an owner
    // whose "current" status is not bound to a C++ scope (the engine's current Runtime).
    static Scheduler* InstallCurrent(Scheduler* scheduler);

    // Installs a scheduler as current for the scope's life; scopes nest and restore the previous one.
    class CurrentScope {
    public:
        explicit CurrentScope(Scheduler& scheduler);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        Scheduler* _previous;
    };

private:
    enum class Kind : std::uint8_t { Every, Once, NextFrame, After, Interval };
    struct Entry {
        Callback fn;
        std::uint64_t seq = 0;
        std::int64_t minFrame = 0;  // first frame in which it may fire
        double due = 0;
        double period = 0;
        std::uint32_t generation = 1;
        std::uint64_t minPass = 0;  // first pass number of its slot in which it may fire
        Kind kind = Kind::Once;
        TimeDomain domain = TimeDomain::Game;
        Slot slot = Slot::Update;
        bool live = false;
    };
    struct QueuedRef {
        std::uint32_t index;
        std::uint32_t generation;
    };

    Ticket Add(Slot slot, Kind kind, Callback fn, TimeDomain domain, double due, double period);
    Disposable Wrap(Ticket ticket);
    void Release(std::uint32_t index);
    bool IsLive(QueuedRef ref) const;
    bool Eligible(const Entry& e, std::uint64_t pass) const;

    FrameTimes _times;
    std::uint64_t _nextSeq = 1;
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _free;
    std::vector<QueuedRef> _slotQueues[static_cast<int>(Slot::Count)];
    std::uint64_t _passCount[static_cast<int>(Slot::Count)] = {};
    std::vector<QueuedRef> _scratch;
    bool _running = false;
    UnhandledErrorSink _errorSink;
    rx::Lifetime _lifetime;
    std::shared_ptr<Scheduler*> _self;  // lets disposable handles outlive the scheduler safely
};

}  // namespace rx
