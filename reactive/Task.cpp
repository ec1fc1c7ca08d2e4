/*
 * Drives a coroutine task from one wait to the next and then to a single outcome. A wait's
 * callback enters Resume, which runs the coroutine until it suspends again or ends; both normal
 * completion and Cancel lead to Finish, which drops the bindings and tells the listeners. The
 * executing flag decides whether Cancel acts at once or leaves a request for the next wait. A
 * failure without an observer is held in _reportPending until someone observes it, the task is
 * forgotten or its last handle goes.
 */
#include "reactive/Task.h"

#include <string>

namespace rx::detail {

// The fields are moved out and cleared first, so a disposal that re-enters this wait finds it
// empty.
void PendingWait::Cancel() {
    Scheduler* s = scheduler;
    Scheduler::Ticket t = ticket;
    Disposable d = std::move(disposable);
    Clear();
    if (s && t)
        s->Cancel(t);
    d.Dispose();
}

Scheduler& TaskStateBase::WaitScheduler() {
    // The raw pointer is followed only while the lifetime reference says its target still exists.
    if (_scheduler && _schedulerAlive.Alive())
        return *_scheduler;
    Scheduler& current = Scheduler::Current();
    UseScheduler(current);
    return current;
}

void TaskStateBase::UseScheduler(Scheduler& scheduler) {
    _scheduler = &scheduler;
    _schedulerAlive = scheduler.OwnerRef();
    Bind(_schedulerAlive);
}

void TaskStateBase::Bind(const LifetimeRef& owner) {
    if (status != TaskStatus::Running)
        return;
    // Weak, so that a binding to a long-lived owner does not keep the task state alive.
    std::weak_ptr<TaskStateBase> weak = weak_from_this();
    Disposable registration = owner.OnEnd([weak] {
        if (auto s = weak.lock())
            s->Cancel();
    });
    // An owner that has already ended may cancel the task inside OnEnd; the registration is then
    // not stored, as Finish has already emptied the list.
    if (status == TaskStatus::Running)
        _bindings.push_back(std::move(registration));
}

void TaskStateBase::Bind(const CancellationToken& token) {
    if (status != TaskStatus::Running)
        return;
    std::weak_ptr<TaskStateBase> weak = weak_from_this();
    Disposable registration = token.OnCancel([weak] {
        if (auto s = weak.lock())
            s->Cancel();
    });
    if (status == TaskStatus::Running)
        _bindings.push_back(std::move(registration));
}

void TaskStateBase::Cancel() {
    if (status != TaskStatus::Running)
        return;
    // A frame whose code is on the stack cannot be destroyed, so only the request is recorded.
    if (executing) {
        cancelRequested = true;
        return;
    }
    // The promise inside the frame holds a reference to this state, possibly the last one.
    auto keep = shared_from_this();
    wait.Cancel();
    if (auto f = std::exchange(frame, {}))
        f.destroy();
    Finish(TaskStatus::Cancelled);
}

bool TaskStateBase::CancelIfRequested() {
    if (!cancelRequested)
        return false;
    // With executing still set, Cancel would merely record the request again and return.
    executing = false;
    Cancel();
    return true;
}

void TaskStateBase::Resume() {
    auto keep = shared_from_this();
    wait.Clear();
    if (status != TaskStatus::Running || !frame)
        return;
    // Set before resuming, so a Cancel made by the coroutine's own code is deferred.
    executing = true;
    frame.resume();
}

void TaskStateBase::FrameFinished() {
    executing = false;
    // A request made during the last stretch wins over the result, and even over an exception,
    // which then goes unreported.
    if (cancelRequested)
        Finish(TaskStatus::Cancelled);
    else
        Finish(error ? TaskStatus::Failed : TaskStatus::Succeeded);
}

void TaskStateBase::Finish(TaskStatus result) {
    auto keep = shared_from_this();
    // Set before any callback runs: a Listen or Bind made from one sees a finished task and leaves
    // the moved-out lists alone.
    status = result;
    auto bindings = std::move(_bindings);
    _bindings.clear();
    for (auto& b : bindings)
        b.Dispose();

    auto listeners = std::move(_listeners);
    _listeners.clear();
    bool observed = false;
    for (const auto& l : listeners)
        observed = observed || (l->active && l->onFailure);
    // For Setup().Forget("X") where Setup throws before its first wait, handles is 1, so the
    // report waits and Forget then issues it under "X".
    if (result == TaskStatus::Failed && !observed) {
        if (_forgotten || handles == 0)
            Report(error, {});
        else
            _reportPending = true;
    }
    for (const auto& l : listeners) {
        if (!l->active)
            continue;  // disposed by an earlier listener
        l->active = false;
        // Moved out: a listener may dispose its own handle while it runs.
        auto onSuccess = std::move(l->onSuccess);
        auto onFailure = std::move(l->onFailure);
        auto onCancel = std::move(l->onCancel);
        try {
            if (result == TaskStatus::Succeeded && onSuccess)
                onSuccess();
            else if (result == TaskStatus::Failed && onFailure)
                onFailure(error);
            else if (result == TaskStatus::Cancelled && onCancel)
                onCancel();
        } catch (...) {
            // The task is over; an error in one who heard of it is that listener's, reported and contained.
            Report(std::current_exception(), " (completion callback)");
        }
    }
}

Disposable TaskStateBase::Listen(std::function<void()> onSuccess,
                                 std::function<void(std::exception_ptr)> onFailure,
                                 std::function<void()> onCancel) {
    // On a finished task the callback runs inside this call, and what it throws reaches the
    // caller, unlike in Finish.
    switch (status) {
        case TaskStatus::Running:
            break;
        case TaskStatus::Succeeded:
            if (onSuccess)
                onSuccess();
            return {};
        case TaskStatus::Failed:
            if (onFailure) {
                _reportPending = false;
                onFailure(error);
            }
            return {};
        case TaskStatus::Cancelled:
            if (onCancel)
                onCancel();
            return {};
    }
    auto listener =
        std::make_shared<Listener>(Listener{std::move(onSuccess), std::move(onFailure), std::move(onCancel)});
    _listeners.push_back(listener);
    std::weak_ptr<TaskStateBase> weakState = weak_from_this();
    std::weak_ptr<Listener> weakListener = listener;
    return Disposable::FromAction([weakState, weakListener] {
        auto l = weakListener.lock();
        if (!l)
            return;
        // Finish may be walking its moved-out list, where the erase below has no effect; this flag
        // makes it skip the entry.
        l->active = false;
        l->onSuccess = nullptr;
        l->onFailure = nullptr;
        l->onCancel = nullptr;
        if (auto s = weakState.lock())
            std::erase(s->_listeners, l);
    });
}

void TaskStateBase::Forget(std::string_view routineName) {
    name = routineName;
    _forgotten = true;
    if (_reportPending) {
        _reportPending = false;
        Report(error, {});
    }
}

void TaskStateBase::HandleReleased() {
    // The pending flag is cleared before reporting, so a failure is reported once.
    if (--handles == 0 && _reportPending) {
        _reportPending = false;
        Report(error, {});
    }
}

void TaskStateBase::Report(std::exception_ptr e, std::string_view what) {
    const std::string routine = name + std::string(what);
    if (_scheduler && _schedulerAlive.Alive())
        _scheduler->ReportUnhandledError(routine, e);
    else if (Scheduler* current = Scheduler::TryCurrent())
        current->ReportUnhandledError(routine, e);
    else
        Scheduler::PrintUnhandledError(routine, e);
}

}  // namespace rx::detail
