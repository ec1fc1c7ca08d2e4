#pragma once
// Coroutine tasks: rx::Task<T> and rx::Task<> (= Task<void>).
//
// Starting. A task starts eagerly: calling the coroutine runs it at once up to its first wait, inside the
// call. Nobody has to await it; fire-and-forget set-up code names itself with Forget("MData.OnEnable"):
//     Setup().BindTo(Ref()).Forget("MData.OnEnable");
// The coroutine frame lives on its own (it is not owned by the Task handle) until the task finishes or is
// cancelled; handles only look at its outcome.
//
// Waiting (awaitables in reactive/Awaitables.h): the first value of a stream, seconds of game or unscaled
// time, frames, the end of the frame, the next physics step, a condition, another task. A value delivered
// synchronously resumes the task synchronously, inside the call that delivered it (Set, Execute, OnNext);
// awaiting something already complete continues without suspending. Scheduler waits resume from the
// scheduler (Slot::Routines for frames, seconds and conditions; EndOfFrame; FixedAfterSimulation).
//
// Ending. A task ends by finishing (Succeeded), by an exception (Failed) or by cancellation (Cancelled):
// its CancellationToken was cancelled, the owner it is bound to ended (BindTo), the scheduler it waits on
// was destroyed, or a task it awaited was cancelled. Cancellation disposes the pending wait and destroys the
// coroutine frame at once (if the task is running its own code at that moment, at its next wait): the task
// never resumes after that. Cancellation is quiet: it is never reported, and it propagates to awaiting tasks.
//
// Errors. A failure is observed by an awaiting task (the exception is rethrown at its co_await), by an
// OnCompleted(…, onFailure) subscriber, or by Result(). A failure nobody observes is reported once to the
// scheduler's unhandled-error sink with the task's name: at once if the task was forgotten or all its
// handles are gone, otherwise when that happens.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "reactive/Cancellation.h"
#include "reactive/Disposable.h"
#include "reactive/Lifetime.h"
#include "reactive/Scheduler.h"

namespace rx {

enum class TaskStatus : std::uint8_t { Running, Succeeded, Failed, Cancelled };

// What Result() throws for a cancelled task.
class TaskCancelled : public std::runtime_error {
public:
    TaskCancelled() : std::runtime_error("the task was cancelled") {}
};

template <typename T = void>
class Task;

namespace detail {

// How to undo the wait a suspended task is in: a scheduler ticket (allocation-free waits) or a handle.
struct PendingWait {
    Scheduler* scheduler = nullptr;
    Scheduler::Ticket ticket;
    Disposable disposable;

    void Cancel();
    void Clear() {
        scheduler = nullptr;
        ticket = {};
        disposable = {};
    }
};

class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    TaskStatus status = TaskStatus::Running;
    std::exception_ptr error;
    std::coroutine_handle<> frame;  // while the coroutine is alive
    bool executing = true;          // its code is on the stack (started, or resumed and not yet suspended)
    bool cancelRequested = false;   // cancelled while executing: ends at the next wait
    PendingWait wait;
    std::string name = "unnamed task";
    int handles = 0;

    // The scheduler this task's waits use: the one current at its start, else the current one now. Binding
    // to it makes the task end (cancelled) when the scheduler is destroyed.
    Scheduler& WaitScheduler();
    void UseScheduler(Scheduler& scheduler);
    void Bind(const LifetimeRef& owner);
    void Bind(const CancellationToken& token);

    void Cancel();
    // Called by a wait's callback: continues the coroutine.
    void Resume();
    // Called by an awaiter that finds a pending cancellation: ends the task. The caller's frame is gone
    // afterwards; it must return at once.
    bool CancelIfRequested();
    void Suspended() { executing = false; }
    void FrameFinished();

    Disposable Listen(std::function<void()> onSuccess, std::function<void(std::exception_ptr)> onFailure,
                      std::function<void()> onCancel);
    void Forget(std::string_view routineName);
    void HandleReleased();
    void MarkFailureObserved() { _reportPending = false; }

private:
    struct Listener {
        std::function<void()> onSuccess;
        std::function<void(std::exception_ptr)> onFailure;
        std::function<void()> onCancel;
        bool active = true;
    };

    void Finish(TaskStatus result);
    void Report(std::exception_ptr e, std::string_view what);

    Scheduler* _scheduler = nullptr;
    LifetimeRef _schedulerAlive;
    std::vector<std::shared_ptr<Listener>> _listeners;
    std::vector<Disposable> _bindings;
    bool _forgotten = false;
    bool _reportPending = false;
};

template <typename T>
struct TaskState final : TaskStateBase {
    std::optional<T> result;
};
template <>
struct TaskState<void> final : TaskStateBase {};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
        std::shared_ptr<TaskStateBase> state = handle.promise().state;
        state->frame = {};
        handle.destroy();  // locals go before anyone hears of the outcome
        state->FrameFinished();
    }
    void await_resume() const noexcept {}
};

struct PromiseBase {
    std::shared_ptr<TaskStateBase> state;

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
    TaskStateBase& State() { return *state; }

protected:
    template <typename T, typename Promise>
    Task<T> Start(Promise& self);
};

template <typename T>
struct TaskPromise final : PromiseBase {
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& value) {
        static_cast<TaskState<T>&>(*state).result.emplace(std::forward<U>(value));
    }
};

template <>
struct TaskPromise<void> final : PromiseBase {
    Task<void> get_return_object();
    void return_void() {}
};

// The task an awaiter suspends. rx awaitables work only inside rx::Task coroutines.
template <typename Promise>
TaskStateBase& SuspendingTask(std::coroutine_handle<Promise> handle) {
    static_assert(std::is_base_of_v<PromiseBase, Promise>, "rx awaitables can be awaited only in rx::Task");
    return handle.promise().State();
}

template <typename T>
class TaskAwaiter;

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;

    Task(const Task& other) : _state(other._state) { Retain(); }
    Task(Task&& other) noexcept : _state(std::move(other._state)) {}
    Task& operator=(Task other) noexcept {
        std::swap(_state, other._state);
        return *this;
    }
    ~Task() {
        if (_state)
            _state->HandleReleased();
    }

    TaskStatus Status() const { return _state->status; }
    bool IsDone() const { return _state->status != TaskStatus::Running; }
    bool IsSucceeded() const { return _state->status == TaskStatus::Succeeded; }
    bool IsCancelled() const { return _state->status == TaskStatus::Cancelled; }

    // The outcome of a finished task: its value, its exception rethrown, or TaskCancelled.
    decltype(auto) Result() const {
        switch (_state->status) {
            case TaskStatus::Running:
                throw std::logic_error("rx::Task::Result: the task '" + _state->name + "' is still running");
            case TaskStatus::Failed:
                _state->MarkFailureObserved();
                std::rethrow_exception(_state->error);
            case TaskStatus::Cancelled:
                throw TaskCancelled();
            case TaskStatus::Succeeded:
                break;
        }
        if constexpr (!std::is_void_v<T>)
            return static_cast<const T&>(*static_cast<detail::TaskState<T>&>(*_state).result);
    }

    // The name unhandled errors are reported under.
    Task& Named(std::string_view name) {
        _state->name = name;
        return *this;
    }
    // Ends (cancels) the task when the owner ends; at once if it has ended already.
    Task& BindTo(const LifetimeRef& owner) {
        _state->Bind(owner);
        return *this;
    }
    Task& CancelWith(const CancellationToken& token) {
        _state->Bind(token);
        return *this;
    }
    // Nobody will await this task: an error inside it is reported as unhandled under `routineName`.
    void Forget(std::string_view routineName) { _state->Forget(routineName); }

    // Runs `onSuccess` when the task succeeds (at once if it has); `onFailure`, if given, observes a
    // failure. Cancellation calls neither. Disposing the handle cancels the notification.
    Disposable OnCompleted(std::function<void()> onSuccess,
                           std::function<void(std::exception_ptr)> onFailure = {}) const {
        return _state->Listen(std::move(onSuccess), std::move(onFailure), {});
    }

    detail::TaskAwaiter<T> operator co_await() const;

private:
    friend struct detail::PromiseBase;
    template <typename>
    friend class detail::TaskAwaiter;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) { Retain(); }
    void Retain() {
        if (_state)
            ++_state->handles;
    }

    std::shared_ptr<detail::TaskState<T>> _state;
};

namespace detail {

template <typename T, typename Promise>
Task<T> PromiseBase::Start(Promise& self) {
    auto created = std::make_shared<TaskState<T>>();
    created->frame = std::coroutine_handle<Promise>::from_promise(self);
    if (Scheduler* current = Scheduler::TryCurrent())
        created->UseScheduler(*current);
    state = created;
    return Task<T>(std::move(created));
}

template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    return Start<T>(*this);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Start<void>(*this);
}

// co_await task: continues without suspending when the task has finished; a cancelled task cancels the
// awaiting one; a failure is rethrown at the co_await.
template <typename T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> awaited) : _awaited(std::move(awaited)) {}

    bool await_ready() const {
        return _awaited->status == TaskStatus::Succeeded || _awaited->status == TaskStatus::Failed;
    }
    template <typename Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        TaskStateBase& self = SuspendingTask(handle);
        if (self.CancelIfRequested())
            return true;
        if (_awaited->status == TaskStatus::Cancelled) {
            self.Suspended();
            self.Cancel();
            return true;
        }
        TaskStateBase* me = &self;
        self.wait.disposable = _awaited->Listen(
            [me] { me->Resume(); }, [me](std::exception_ptr) { me->Resume(); }, [me] { me->Cancel(); });
        self.Suspended();
        return true;
    }
    T await_resume() const {
        if (_awaited->status == TaskStatus::Failed) {
            _awaited->MarkFailureObserved();
            std::rethrow_exception(_awaited->error);
        }
        if constexpr (!std::is_void_v<T>)
            return *_awaited->result;
    }

private:
    std::shared_ptr<TaskState<T>> _awaited;
};

}  // namespace detail

template <typename T>
detail::TaskAwaiter<T> Task<T>::operator co_await() const {
    return detail::TaskAwaiter<T>(_state);
}

}  // namespace rx
