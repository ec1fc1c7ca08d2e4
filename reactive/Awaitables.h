#pragma once
// What a Task can co_await besides another Task (see reactive/Task.h for the resumption rules):
//
//   co_await FirstValue(stream)     the stream's next value (a property: its current value, at once); fails
//                                   with std::runtime_error if the stream completes without one
//   co_await Delay(seconds)         game time (stands still at time scale 0); resumes in Slot::Routines of
//   co_await DelayUnscaled(seconds) the first later frame whose clock has reached the due time
//   co_await NextFrames(n)          n frames later, in Slot::Routines (n <= 0: no wait)
//   co_await EndOfFrame()           Slot::EndOfFrame of this frame
//   co_await NextFixedStep()        Slot::FixedAfterSimulation of the next fixed step
//   co_await WaitUntil(condition)   checked at once, then in each Slot::Routines pass; an exception thrown
//                                   by the condition is rethrown at the co_await
//
// Scheduler waits use tickets: a wait allocates nothing once the scheduler's pool is warm.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "reactive/EventStream.h"
#include "reactive/Scheduler.h"
#include "reactive/Task.h"

namespace rx {

namespace detail {

// The awaiter every wait here is made of: suspends the awaiting task unless it was asked to cancel, and lets
// `Derived::Begin(task)` set up what resumes it. Begin returns false when the result is there already (the
// task then continues without suspending). Derived may replace await_ready and await_resume.
template <class Derived>
class SuspendingAwaiter {
public:
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        TaskStateBase& task = SuspendingTask(handle);
        if (task.CancelIfRequested())
            return true;
        if (!static_cast<Derived*>(this)->Begin(task))
            return false;
        task.Suspended();
        return true;
    }
    void await_resume() const noexcept {}
};

// One scheduler ticket; resumes the task when it fires.
class TicketAwaiter : public SuspendingAwaiter<TicketAwaiter> {
public:
    TicketAwaiter(Slot slot, bool nextFrame) : _slot(slot), _nextFrame(nextFrame) {}
    bool Begin(TaskStateBase& task) {
        Scheduler& scheduler = task.WaitScheduler();
        TaskStateBase* t = &task;
        task.wait.scheduler = &scheduler;
        task.wait.ticket = _nextFrame ? scheduler.NextFrame(_slot, [t] { t->Resume(); })
                                      : scheduler.Once(_slot, [t] { t->Resume(); });
        return true;
    }

private:
    Slot _slot;
    bool _nextFrame;
};

class DelayAwaiter : public SuspendingAwaiter<DelayAwaiter> {
public:
    DelayAwaiter(double seconds, TimeDomain domain) : _seconds(seconds), _domain(domain) {}
    bool Begin(TaskStateBase& task) {
        Scheduler& scheduler = task.WaitScheduler();
        TaskStateBase* t = &task;
        task.wait.scheduler = &scheduler;
        task.wait.ticket = scheduler.After(
            _domain, _seconds, [t] { t->Resume(); }, Slot::Routines);
        return true;
    }

private:
    double _seconds;
    TimeDomain _domain;
};

class NextFramesAwaiter : public SuspendingAwaiter<NextFramesAwaiter> {
public:
    explicit NextFramesAwaiter(int frames) : _remaining(frames) {}
    bool await_ready() const noexcept { return _remaining <= 0; }
    bool Begin(TaskStateBase& task) {
        _task = &task;
        _scheduler = &task.WaitScheduler();
        Schedule();
        return true;
    }

private:
    void Schedule() {
        _task->wait.scheduler = _scheduler;
        _task->wait.ticket = _scheduler->NextFrame(Slot::Routines, [this] { OnFrame(); });
    }
    void OnFrame() {
        if (--_remaining > 0) {
            Schedule();
            return;
        }
        _task->Resume();
    }

    int _remaining;
    TaskStateBase* _task = nullptr;
    Scheduler* _scheduler = nullptr;
};

class ConditionAwaiter : public SuspendingAwaiter<ConditionAwaiter> {
public:
    explicit ConditionAwaiter(std::function<bool()> condition) : _condition(std::move(condition)) {}
    bool await_ready() { return _condition(); }
    bool Begin(TaskStateBase& task) {
        _task = &task;
        Scheduler& scheduler = task.WaitScheduler();
        task.wait.scheduler = &scheduler;
        task.wait.ticket = scheduler.Every(Slot::Routines, [this] { Check(); });
        return true;
    }
    void await_resume() const {
        if (_error)
            std::rethrow_exception(_error);
    }

private:
    void Check() {
        bool done = false;
        try {
            done = _condition();
        } catch (...) {
            _error = std::current_exception();
            done = true;
        }
        if (!done)
            return;
        TaskStateBase* task = _task;
        task->wait.Cancel();  // ends the repeating ticket; this callback is destroyed when it returns
        task->Resume();
    }

    std::function<bool()> _condition;
    TaskStateBase* _task = nullptr;
    std::exception_ptr _error;
};

template <typename T>
class FirstValueAwaiter : public SuspendingAwaiter<FirstValueAwaiter<T>> {
public:
    explicit FirstValueAwaiter(Observable<T> source) : _source(std::move(source)) {}
    bool Begin(TaskStateBase& task) {
        _task = &task;
        _subscribing = true;
        // The callbacks reach the awaiter through a shared slot that empties once the wait is over: a source
        // may still call (a completion right after the value) when the resumed task has already finished and
        // its frame, this awaiter included, is gone.
        _self = std::make_shared<FirstValueAwaiter*>(this);
        std::shared_ptr<FirstValueAwaiter*> self = _self;
        Disposable subscription = _source.SubscribeObserver({[self](const T& value) {
                                                                 if (*self)
                                                                     (*self)->OnValue(value);
                                                             },
                                                             [self] {
                                                                 if (*self)
                                                                     (*self)->OnCompleted();
                                                             }});
        _subscribing = false;
        if (_arrived) {
            subscription.Dispose();
            return false;  // delivered during the subscription: continue without suspending
        }
        task.wait.disposable = std::move(subscription);
        return true;
    }
    T await_resume() {
        if (_error)
            std::rethrow_exception(_error);
        return std::move(*_value);
    }

private:
    void OnValue(const T& value) {
        if (_arrived)
            return;
        _arrived = true;
        _value.emplace(value);
        Continue();
    }
    void OnCompleted() {
        if (_arrived)
            return;
        _arrived = true;
        _error = std::make_exception_ptr(
            std::runtime_error("rx::FirstValue: the stream completed without a value"));
        Continue();
    }
    void Continue() {
        if (_subscribing)
            return;
        TaskStateBase* task = _task;
        *_self = nullptr;     // nothing reaches this awaiter any more
        task->wait.Cancel();  // unsubscribes; the running callback stays alive until it returns
        task->Resume();
    }

public:
    FirstValueAwaiter(FirstValueAwaiter&&) = default;
    ~FirstValueAwaiter() {
        if (_self)
            *_self = nullptr;
    }

private:
    std::shared_ptr<FirstValueAwaiter*> _self;
    Observable<T> _source;
    TaskStateBase* _task = nullptr;
    std::optional<T> _value;
    std::exception_ptr _error;
    bool _subscribing = false;
    bool _arrived = false;
};

}  // namespace detail

template <typename T>
detail::FirstValueAwaiter<T> FirstValue(const EventStream<T>& stream) {
    return detail::FirstValueAwaiter<T>(stream.AsObservable());
}
inline detail::DelayAwaiter Delay(double seconds) {
    return {seconds, TimeDomain::Game};
}
inline detail::DelayAwaiter DelayUnscaled(double seconds) {
    return {seconds, TimeDomain::Unscaled};
}
inline detail::NextFramesAwaiter NextFrames(int frames = 1) {
    return detail::NextFramesAwaiter(frames);
}
inline detail::TicketAwaiter EndOfFrame() {
    return {Slot::EndOfFrame, false};
}
inline detail::TicketAwaiter NextFixedStep() {
    return {Slot::FixedAfterSimulation, false};
}
inline detail::ConditionAwaiter WaitUntil(std::function<bool()> condition) {
    return detail::ConditionAwaiter(std::move(condition));
}

}  // namespace rx
