/*
 * Drives a task queue with fake tasks and compares the exact order of events. The queue starts
 * tasks up to its limit and listens to their Complete and Error events; each report frees a slot,
 * and the mode decides whether the run goes on or stops. Tasks and queue handlers write to one
 * shared log, which shows how their calls nest. A report may arrive while the task's Start is
 * still running, so the queue has to cope with being re-entered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TaskQueue.h"

using namespace Orvel::Common;

namespace {

// A task that records what the queue does with it and reports only when the test says so (or at once).
class FakeTask : public ITask<FakeTask>, public std::enable_shared_from_this<FakeTask> {
public:
    // Complete and Fail report from inside Start, which makes the queue react while its own call
    // to Start has not returned. Wait leaves the report to the test.
    enum class OnStart { Wait, Complete, Fail };
    FakeTask(std::string name, std::vector<std::string>& log, OnStart onStart = OnStart::Wait)
        : _name(std::move(name)), _log(log), _onStart(onStart) {}

    void Start() override {
        _log.push_back("start " + _name);
        if (_onStart == OnStart::Complete)
            Finish();
        if (_onStart == OnStart::Fail)
            Fail();
        // Together with the first entry this brackets the call, so whatever is logged between the
        // two happened during Start.
        _log.push_back("started " + _name);
    }
    void Stop() override { _log.push_back("stop " + _name); }
    // shared_from_this needs the task to be owned by a shared_ptr already, which is why tasks are
    // created through Fixture::Make.
    void Finish() { Complete().Invoke(shared_from_this()); }
    void Fail() { Error().Invoke(shared_from_this()); }

private:
    std::string _name;
    std::vector<std::string>& _log;
    OnStart _onStart;
};

using Queue = TaskQueue<FakeTask>;
using Log = std::vector<std::string>;

struct Fixture {
    Log log;
    // Each task keeps a reference to this fixture's log, so the fixture is declared before the
    // queue and destroyed after it.
    std::shared_ptr<FakeTask> Make(const std::string& name, FakeTask::OnStart s = FakeTask::OnStart::Wait) {
        return std::make_shared<FakeTask>(name, log, s);
    }
    void Watch(Queue& q) {
        // A null task means the queue has run empty. A task is passed when its own report stopped
        // the run.
        q.Complete.Add(
            [this](std::shared_ptr<FakeTask> t) { log.push_back(t ? "complete task" : "complete"); });
        q.Error.Add([this](std::shared_ptr<FakeTask> t) { log.push_back(t ? "error task" : "error"); });
    }
};

}  // namespace

TEST(TaskQueue, EmptyQueueCompletesAtOnceAndGoesIdle) {
    Fixture f;
    Queue q;
    f.Watch(q);
    q.Start();
    EXPECT_EQ(f.log, Log{"complete"});
    EXPECT_FALSE(q.IsRunning());
}

TEST(TaskQueue, OneAtATimeInListOrderAndReportsInsideStartAreHandledAtOnce) {
    Fixture f;
    Queue q(1, TaskQueueMode::RunAll);
    f.Watch(q);
    auto a = f.Make("a", FakeTask::OnStart::Complete);
    auto b = f.Make("b");
    auto c = f.Make("c");
    q.Add(a);
    q.Add(b);
    q.Add(c);
    q.Start();
    // a reports inside its Start, so b starts before a's Start returns.
    EXPECT_EQ(f.log, (Log{"start a", "start b", "started b", "started a"}));
    EXPECT_EQ(q.RunningTasks(), 1);
    EXPECT_EQ(q.GetRunningTasksTimeStart().size(), 1u);
    // Finishing b frees the only slot and starts c at once; without that, c's report would not be
    // heard and the queue would not complete.
    b->Finish();
    c->Finish();
    EXPECT_EQ(f.log.back(), "complete");
    EXPECT_FALSE(q.IsRunning());
}

TEST(TaskQueue, StopOnErrorStopsTheOthersAndKeepsTheWaitingOnes) {
    Fixture f;
    Queue q(2, TaskQueueMode::StopOnError);
    f.Watch(q);
    auto a = f.Make("a"), b = f.Make("b"), c = f.Make("c");
    q.Add(a);
    q.Add(b);
    q.Add(c);
    q.Start();
    f.log.clear();
    // With a limit of 2, a and b are running and c is waiting. The failure stops b, while c stays
    // queued but is not started.
    a->Fail();
    EXPECT_EQ(f.log, (Log{"stop b", "error task"}));
    EXPECT_EQ(q.QueuedTasks(), 1);
    EXPECT_EQ(q.RunningTasks(), 0);
    EXPECT_FALSE(q.IsRunning());
    // b was detached: its late report reaches nobody.
    f.log.clear();
    b->Finish();
    EXPECT_TRUE(f.log.empty());
}

TEST(TaskQueue, RunAllDropsFailuresAndStopOnCompleteStopsOnTheFirstFinish) {
    {
        Fixture f;
        Queue q(1, TaskQueueMode::RunAll);
        f.Watch(q);
        q.Add(f.Make("a", FakeTask::OnStart::Fail));
        q.Add(f.Make("b", FakeTask::OnStart::Complete));
        q.Start();
        // a fails inside its Start and is dropped, so b starts and completes inside that same
        // call. The queue is then empty, and "complete" is logged before either Start has
        // returned.
        EXPECT_EQ(f.log, (Log{"start a", "start b", "complete", "started b", "started a"}));
        EXPECT_FALSE(q.IsRunning());
    }
    {
        Fixture f;
        Queue q(1, TaskQueueMode::StopOnComplete);
        f.Watch(q);
        q.Add(f.Make("a", FakeTask::OnStart::Complete));
        q.Add(f.Make("b"));
        q.Start();
        EXPECT_EQ(f.log, (Log{"start a", "complete task", "started a"}));
        // The first finish ends the run before b is started, so b is still waiting.
        EXPECT_EQ(q.QueuedTasks(), 1);
        // A later Start resumes with the waiting task.
        q.Start();
        EXPECT_EQ(q.RunningTasks(), 1);
    }
}

TEST(TaskQueue, LimitsRemovalAndClear) {
    Fixture f;
    // Limits below 1 behave as 1; otherwise such a queue could not start anything.
    for (int limit : {0, -5, 1}) {
        Queue q(limit, TaskQueueMode::RunAll);
        q.Add(f.Make("x"));
        q.Add(f.Make("y"));
        q.Start();
        EXPECT_EQ(q.RunningTasks(), 1) << limit;
    }
    Queue q(3, TaskQueueMode::RunAll);
    auto a = f.Make("a"), stranger = f.Make("s");
    q.Add(a);
    q.Remove(stranger);  // neither waiting nor running: nothing happens
    EXPECT_EQ(q.TaskCount(), 1);
    EXPECT_THROW(q.Add(nullptr), std::invalid_argument);
    q.Start();
    // Clear removes running tasks as well as waiting ones.
    q.Clear();
    EXPECT_EQ(q.TaskCount(), 0);
    EXPECT_TRUE(q.IsRunning());  // Clear leaves the running flag alone
    a->Finish();                 // a stopped task that reports anyway is ignored
    EXPECT_EQ(q.TaskCount(), 0);
}
