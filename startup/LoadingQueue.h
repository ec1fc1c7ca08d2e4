#pragma once
// The start-up queue: a task queue of loading tasks that announces each finished task (TaskDone, before the
// next one starts) and offers the loading screen weights, the running tasks' progress and a text to show.
#include "core/CallbackList.h"
#include "startup/ILoadingTask.h"

namespace Orvel::HyperCasualTemplate::Initialization {

class LoadingQueue : public Orvel::Common::TaskQueue<ILoadingTask> {
public:
    using TaskPtr = std::shared_ptr<ILoadingTask>;

    LoadingQueue(int maxThreads, Orvel::Common::TaskQueueMode mode) : TaskQueue(maxThreads, mode) {}

    Orvel::Common::CallbackList<TaskPtr> TaskDone;

    int WeightRunning() const { return SumWeights(GetRunningTasks()); }
    int WeightQueued() const {
        auto all = GetAllTasks();
        all.erase(all.begin(), all.begin() + RunningTasks());
        return SumWeights(all);
    }
    int Weight() const { return WeightRunning() + WeightQueued(); }

    // The average progress of the running tasks that can tell; -1 when none can (or nothing runs).
    float ProgressCurrentTasks() const {
        float sum = 0;
        int count = 0;
        for (const auto& task : GetRunningTasks()) {
            const float progress = task->Progress();
            if (progress >= 0) {
                sum += progress;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<float>(count) : -1.0f;
    }

    // The text of the first running task, in start order, that has one.
    std::optional<std::string> LoadingText() const {
        for (const auto& task : GetRunningTasks()) {
            if (auto text = task->LoadingText())
                return text;
        }
        return std::nullopt;
    }

protected:
    void OnTaskComplete(TaskPtr task) override {
        TaskDone.Invoke(task);
        TaskQueue::OnTaskComplete(std::move(task));
    }

private:
    static int SumWeights(const std::vector<TaskPtr>& tasks) {
        int sum = 0;
        for (const auto& task : tasks)
            sum += task->Weight();
        return sum;
    }
};

}  // namespace Orvel::HyperCasualTemplate::Initialization
