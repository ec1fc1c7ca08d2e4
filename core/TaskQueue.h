#pragma once
// A queue that runs tasks one after another, or several at once up to a limit. Each task reports through its
// own Complete or Error callback list when it has finished or failed; a report made inside the task's Start()
// is handled at once, inside that call. Single-threaded: every operation and report happens on the caller's
// thread, and the queue catches nothing (a throwing task or handler reaches the caller that triggered it).
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/CallbackList.h"

namespace Orvel::Common {

template <typename T>
class ITask {
public:
    virtual ~ITask() = default;
    // Invoked by the task, with itself, when it has finished / failed.
    CallbackList<std::shared_ptr<T>>& Complete() { return _complete; }
    CallbackList<std::shared_ptr<T>>& Error() { return _error; }
    virtual void Start() = 0;
    // Abandon the work; the task should report nothing afterwards.
    virtual void Stop() = 0;

private:
    CallbackList<std::shared_ptr<T>> _complete;
    CallbackList<std::shared_ptr<T>> _error;
};

enum class TaskQueueMode : int { RunAll = 0, StopOnComplete = 1, StopOnError = 2 };

// The system millisecond tick count, non-negative and masked to 31 bits.
inline std::int32_t TickCount31() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(ms) & 0x7fffffffu);
}

template <typename TTask>
class TaskQueue {
public:
    using TaskPtr = std::shared_ptr<TTask>;

    TaskQueue() : TaskQueue(1, TaskQueueMode::RunAll) {}
    TaskQueue(int maxThreads, TaskQueueMode mode)
        : _maxThreads(maxThreads < 2 ? 1 : maxThreads), _mode(mode) {}
    virtual ~TaskQueue() {
        for (Running& r : _runningTasks)
            Detach(r);
        for (Running& r : _detachedLater)
            Detach(r);
    }
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Raised when the queue has run out of work (with no task), or in StopOnComplete with the finished task.
    CallbackList<TaskPtr> Complete;
    // Raised in StopOnError with the failed task.
    CallbackList<TaskPtr> Error;

    void Start() {
        if (_running)
            return;
        _running = true;
        CheckQueue();
    }

    void Stop() { _running = false; }

    void StopImmediately() {
        auto running = std::move(_runningTasks);
        _runningTasks.clear();
        _runningTasksTimeStart.clear();
        for (Running& r : running) {
            Detach(r);
            r.task->Stop();
        }
        Stop();
    }

    void Clear() {
        _queuedTasks.clear();
        auto running = std::move(_runningTasks);
        _runningTasks.clear();
        _runningTasksTimeStart.clear();
        // Handlers stay attached: a stopped task that reports anyway is detached then and otherwise ignored.
        for (Running& r : running) {
            _detachedLater.push_back(r);
            r.task->Stop();
        }
    }

    virtual TaskPtr Add(TaskPtr task) {
        Require(task);
        _queuedTasks.push_back(task);
        CheckQueue();
        return task;
    }

    virtual TaskPtr AddFront(TaskPtr task) {
        Require(task);
        _queuedTasks.insert(_queuedTasks.begin(), task);
        CheckQueue();
        return task;
    }

    void Remove(const TaskPtr& task) {
        Require(task);
        if (auto it = std::find(_queuedTasks.begin(), _queuedTasks.end(), task); it != _queuedTasks.end()) {
            _queuedTasks.erase(it);
            return;
        }
        const int index = RunningIndex(task.get());
        if (index < 0)
            return;
        Running r = _runningTasks[static_cast<std::size_t>(index)];
        Detach(r);
        EraseRunning(index);
        task->Stop();
        CheckQueue();
    }

    std::vector<TaskPtr> GetRunningTasks() const {
        std::vector<TaskPtr> out;
        for (const Running& r : _runningTasks)
            out.push_back(r.task);
        return out;
    }
    std::vector<TaskPtr> GetAllTasks() const {
        std::vector<TaskPtr> out = GetRunningTasks();
        out.insert(out.end(), _queuedTasks.begin(), _queuedTasks.end());
        return out;
    }
    const std::vector<std::int32_t>& GetRunningTasksTimeStart() const { return _runningTasksTimeStart; }
    int TaskCount() const { return RunningTasks() + QueuedTasks(); }
    int RunningTasks() const { return static_cast<int>(_runningTasks.size()); }
    int QueuedTasks() const { return static_cast<int>(_queuedTasks.size()); }
    bool IsRunning() const { return _running; }

protected:
    virtual void OnTaskComplete(TaskPtr task) { HandleReport(task, TaskQueueMode::StopOnComplete, Complete); }

private:
    struct Running {
        TaskPtr task;
        typename CallbackList<TaskPtr>::Id completeId = 0;
        typename CallbackList<TaskPtr>::Id errorId = 0;
    };

    static void Require(const TaskPtr& task) {
        if (!task)
            throw std::invalid_argument("Value cannot be null. (Parameter 'task')");
    }

    void OnTaskError(TaskPtr task) { HandleReport(task, TaskQueueMode::StopOnError, Error); }

    void HandleReport(const TaskPtr& task, TaskQueueMode stoppingMode, CallbackList<TaskPtr>& raised) {
        const int index = RunningIndex(task.get());
        // The task may have been stopped through Clear() and reported anyway; it still carries our handlers.
        DetachFrom(task, index);
        if (index < 0)
            return;
        EraseRunning(index);
        if (_mode == stoppingMode) {
            StopImmediately();
            raised.Invoke(task);
        } else {
            CheckQueue();
        }
    }

    void CheckQueue() {
        while (_running) {
            if (!_queuedTasks.empty() && RunningTasks() < _maxThreads) {
                StartNext();
                continue;
            }
            if (!_runningTasks.empty())
                return;
            if (_queuedTasks.empty()) {
                _running = false;
                Complete.Invoke(nullptr);
                return;
            }
            return;
        }
    }

    void StartNext() {
        TaskPtr task = _queuedTasks.front();
        _queuedTasks.erase(_queuedTasks.begin());
        Running r{task};
        r.completeId = task->Complete().Add([this](TaskPtr t) { OnTaskComplete(std::move(t)); });
        r.errorId = task->Error().Add([this](TaskPtr t) { OnTaskError(std::move(t)); });
        _runningTasks.push_back(r);
        _runningTasksTimeStart.push_back(TickCount31());
        task->Start();
    }

    int RunningIndex(const TTask* task) const {
        for (std::size_t i = 0; i < _runningTasks.size(); ++i) {
            if (_runningTasks[i].task.get() == task)
                return static_cast<int>(i);
        }
        return -1;
    }

    void EraseRunning(int index) {
        _runningTasks.erase(_runningTasks.begin() + index);
        _runningTasksTimeStart.erase(_runningTasksTimeStart.begin() + index);
    }

    static void Detach(const Running& r) {
        r.task->Complete().Remove(r.completeId);
        r.task->Error().Remove(r.errorId);
    }

    void DetachFrom(const TaskPtr& task, int index) {
        if (index >= 0) {
            Detach(_runningTasks[static_cast<std::size_t>(index)]);
            return;
        }
        auto it = std::find_if(_detachedLater.begin(), _detachedLater.end(),
                               [&](const Running& r) { return r.task == task; });
        if (it != _detachedLater.end()) {
            Detach(*it);
            _detachedLater.erase(it);
        }
    }

    std::vector<TaskPtr> _queuedTasks;
    std::vector<Running> _runningTasks;
    std::vector<std::int32_t> _runningTasksTimeStart;
    std::vector<Running> _detachedLater;
    bool _running = false;
    int _maxThreads;
    TaskQueueMode _mode;
};

}  // namespace Orvel::Common
