/*
 * Runs a LoadingQueue through a scene load followed by a wait for registered contracts, with a
 * hand-stepped fake in place of the engine's load. SceneLoadingTask gets its operation from
 * FakeLoader, and the fixture's Frame() advances that operation before the runtime steps. The
 * queue's events go into a journal of strings, so a test can compare both which events fired and
 * in what order. The waiting task moves on when contracts are registered through Modules::All() or
 * App::Common(), with no frame in between.
 */
#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Modules.h"
#include "startup/LoadingQueue.h"
#include "startup/RegisterManagersTask.h"
#include "startup/SceneLoadingTask.h"
#include "tests/core/World.h"

namespace {

using namespace Orvel::HyperCasualTemplate::Initialization;
using Orvel::Common::TaskQueueMode;

// Empty types that serve as distinct contract keys. Waits() looks for CInput and CGUI among the
// modules and for CConfig and CData in the common container.
struct CInput : Tarnwick::Common::Contract<CInput> {};
struct CGUI : Tarnwick::Common::Contract<CGUI> {};
struct CConfig : Tarnwick::Common::Contract<CConfig> {};
struct CData : Tarnwick::Common::Contract<CData> {};

// Behaves like the engine's additive load: progress rises by 0.3 per frame up to 0.9, holds there while
// activation is forbidden, then completes (done, or not when told to fail) in the next frame.
class FakeSceneLoad final : public IAsyncSceneOperation {
public:
    float Progress() const override { return progress; }
    bool IsDone() const override { return done; }
    // Counts only the calls that allow activation. The flag starts out true, so the counter is
    // what shows that a task really gave permission.
    void SetAllowSceneActivation(bool allow) override {
        allowActivation = allow;
        if (allow)
            ++activationsAllowed;
    }
    // The operation keeps just a weak reference to the handler; the action inside the returned
    // disposable owns it. A task that drops its subscription therefore stops hearing from the
    // load, and disposing empties the slot as well.
    rx::Disposable OnCompleted(std::function<void()> handler) override {
        auto slot = std::make_shared<std::function<void()>>(std::move(handler));
        _handler = slot;
        return rx::Disposable::FromAction([slot] { *slot = nullptr; });
    }
    void Frame() {
        if (completed)
            return;
        // From zero this gives 0.3, 0.6 and 0.9 in three frames. The snap above 0.85 removes float
        // rounding, so the fourth frame takes the activation branch instead of adding another
        // step.
        if (progress < 0.9f) {
            progress = std::min(0.9f, progress + 0.3f);
            if (progress > 0.85f)
                progress = 0.9f;
        } else if (allowActivation) {
            // The final state is set before the handler runs, so the handler sees it. A failing
            // load also ends with completed true and progress 1; only done stays false, and that
            // is how a failure is told from a success.
            completed = true;
            progress = 1.0f;
            done = !failing;
            if (auto h = _handler.lock(); h && *h)
                (*h)();
        }
    }
    float progress = 0;
    bool done = false;
    bool completed = false;
    bool allowActivation = true;
    bool failing = false;
    int activationsAllowed = 0;

private:
    std::weak_ptr<std::function<void()>> _handler;
};

// Each request replaces op, so tests reach the latest load through it. The failing flag is copied
// when the load is created and must be set before the task starts.
class FakeLoader final : public ISceneLoader {
public:
    std::shared_ptr<IAsyncSceneOperation> LoadSceneAdditiveAsync(const std::string& sceneName) override {
        requested.push_back(sceneName);
        op = std::make_shared<FakeSceneLoad>();
        op->failing = failing;
        return op;
    }
    std::vector<std::string> requested;
    std::shared_ptr<FakeSceneLoad> op;
    bool failing = false;
};

struct LoadingQueueTest : ::testing::Test {
    LoadingQueueTest() {
        // The running count is read inside the handler. The expected "running=1" shows that a
        // finished task is still counted while TaskDone is being delivered.
        queue.TaskDone.Add([this](const auto& t) {
            journal.push_back("done:" + t->ErrorCode() + " running=" + std::to_string(queue.RunningTasks()));
        });
        queue.Complete.Add(
            [this](const auto& t) { journal.push_back(t ? "complete:" + t->ErrorCode() : "complete"); });
        queue.Error.Add([this](const auto& t) { journal.push_back("error:" + t->ErrorCode()); });
    }
    // One frame of the engine: the load advances, then the per-frame routines run.
    void Frame() {
        // No operation exists until a scene task has started. Advancing it before the runtime lets
        // the task's routine react to the new progress in the same frame.
        if (loader.op)
            loader.op->Frame();
        world.rt.Step();
    }
    static auto Waits() {
        return MakeRegisterManagersTask(FromModules<CInput, CGUI>{}, FromCommon<CConfig, CData>{});
    }

    // Declared first because owner is created from its runtime; members are destroyed in reverse
    // order, so the queue and loader go before the world does.
    coretest::World world;
    FakeLoader loader;
    LoadingQueue queue{1, TaskQueueMode::StopOnError};
    std::vector<std::string> journal;
    engine::SceneObject& owner = world.rt.CreateObject("Managers");
};

TEST_F(LoadingQueueTest, LoadsTheSceneThenWaitsForContractsThenCompletes) {
    auto scene = std::make_shared<SceneLoadingTask>("Production", loader, world.rt.Scheduler());
    auto registration = Waits();
    EXPECT_FLOAT_EQ(queue.ProgressCurrentTasks(), -1.0f);
    EXPECT_EQ(queue.LoadingText(), std::nullopt);
    queue.Add(scene);
    queue.Add(registration);
    EXPECT_EQ(queue.Weight(), 2);
    queue.Start();

    // Start() has already run the scene task far enough to request the load and forbid activation,
    // while the second task still waits in the queue.
    EXPECT_EQ(queue.WeightRunning(), 1);
    EXPECT_EQ(queue.WeightQueued(), 1);
    EXPECT_FLOAT_EQ(queue.ProgressCurrentTasks(), 0.0f);
    EXPECT_EQ(queue.LoadingText(), "Loading scene");
    EXPECT_EQ(loader.requested, std::vector<std::string>{"Production"});
    EXPECT_FALSE(loader.op->allowActivation);

    // The third frame brings the load to 0.9, and the task allows activation in that same frame's
    // Step().
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_FLOAT_EQ(loader.op->progress, 0.9f);
    EXPECT_EQ(loader.op->activationsAllowed, 1);  // held at 0.9: activation allowed
    Frame();                                      // the load completes
    EXPECT_EQ(journal, std::vector<std::string>{"done:SLT running=1"});
    EXPECT_EQ(queue.LoadingText(), "Loading scripts");
    EXPECT_FLOAT_EQ(queue.ProgressCurrentTasks(), 0.0f);

    Tarnwick::Common::Modules::Modules::All().Register(CInput::Get(&owner, ""));
    Tarnwick::Common::Modules::Modules::All().Register(CGUI::Get(&owner, ""));
    // Contracts are awaited in the order Waits() lists them. CData is fourth, so progress stays at
    // 2 of 4, which is 0.5.
    Orvel::HyperCasualTemplate::App::Common().Register(CData::Get(&owner, ""));  // out of order: not yet
    EXPECT_EQ(registration->progress, 2);
    EXPECT_FLOAT_EQ(queue.ProgressCurrentTasks(), 0.5f);
    // CConfig satisfies the third wait and the fourth finds CData already there, so one
    // registration moves progress from 2 to 4 and finishes the queue.
    Orvel::HyperCasualTemplate::App::Common().Register(CConfig::Get(&owner, ""));
    EXPECT_EQ(registration->progress, 4);
    EXPECT_EQ(journal, (std::vector<std::string>{"done:SLT running=1", "done:RMT running=1", "complete"}));
    EXPECT_FALSE(queue.IsRunning());
    EXPECT_EQ(queue.LoadingText(), std::nullopt);
}

TEST_F(LoadingQueueTest, RegistrationWithEveryContractPresentCompletesInsideStart) {
    Tarnwick::Common::Modules::Modules::All().Register(CInput::Get(&owner, ""));
    Tarnwick::Common::Modules::Modules::All().Register(CGUI::Get(&owner, ""));
    Orvel::HyperCasualTemplate::App::Common().Register(CConfig::Get(&owner, ""));
    Orvel::HyperCasualTemplate::App::Common().Register(CData::Get(&owner, ""));
    auto registration = Waits();
    queue.Add(registration);
    // No Frame() is needed: all four waits are met during Start(), so the journal is already
    // complete when it returns.
    queue.Start();
    EXPECT_EQ(registration->progress, 4);
    EXPECT_FLOAT_EQ(registration->Progress(), 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"done:RMT running=1", "complete"}));
}

TEST_F(LoadingQueueTest, AFailedSceneLoadStopsTheQueueWithoutTaskDoneOrTheNextTask) {
    loader.failing = true;
    auto scene = std::make_shared<SceneLoadingTask>("Production", loader, world.rt.Scheduler());
    auto registration = Waits();
    queue.Add(scene);
    queue.Add(registration);
    queue.Start();
    // The load fails in the fourth frame; the fifth shows that nothing more is reported
    // afterwards.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(journal, std::vector<std::string>{"error:SLT"});
    EXPECT_EQ(scene->ErrorMsg(), "Can't load scene: Production");
    EXPECT_EQ(queue.QueuedTasks(), 1);  // the registration task was never started
    EXPECT_EQ(registration->progress, 0);
    EXPECT_FALSE(queue.IsRunning());
}

TEST_F(LoadingQueueTest, AStoppedSceneTaskNoLongerDrivesTheLoad) {
    auto scene = std::make_shared<SceneLoadingTask>("Production", loader, world.rt.Scheduler());
    scene->Start();
    // The task is driven without the queue here. Activation is forbidden by hand so that the load
    // stays at 0.9 unless the stopped task allows it.
    loader.op->allowActivation = false;
    scene->Stop();
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(loader.op->activationsAllowed, 0);
    EXPECT_FALSE(loader.op->completed);
}

TEST_F(LoadingQueueTest, AnErrorWhileWaitingIsReportedAsUnhandledAndTheTaskNeverCompletes) {
    // The single wait throws as soon as it is asked for its observable. The exception ends up
    // among the world's unhandled errors, not in the queue's Error event, and the task remains
    // counted as running.
    auto failing = std::make_shared<RegisterManagersTask>(std::vector<RegisterManagersTask::ContractWait>{
        []() -> rx::Observable<rx::Unit> { throw std::runtime_error("lookup failed"); }});
    queue.Add(failing);
    queue.Start();
    ASSERT_EQ(world.unhandled.size(), 1u);
    EXPECT_NE(world.unhandled[0].find("RegisterManagersTask.Start"), std::string::npos);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(queue.RunningTasks(), 1);
}

}  // namespace
