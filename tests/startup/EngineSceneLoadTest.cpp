/*
 * Loads small scenes from a temporary content folder through the engine scene loader, first
 * directly and then through the loading task. SceneWorld writes the folder and owns the runtime
 * and the loader; the tests step the runtime frame by frame, since loading advances only with its
 * frames. RunTask drives one task to its end and records progress and outcome in a TaskRun.
 * Together the tests pin down the hold at 0.9 before activation, the single completion report and
 * the error for an unknown scene.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/EngineContentTypes.h"
#include "startup/EngineSceneLoader.h"
#include "startup/SceneLoadingTask.h"
#include "tests/core/World.h"

namespace {

using namespace Orvel::HyperCasualTemplate::Initialization;

// A content root in a temp folder with a build list of a loading scene and a six-object production scene,
// built one object per frame so the load takes frames of its own.
struct SceneWorld {
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the root is handed to the assets.
    SceneWorld() {
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes/index.json") << R"({"scenes": ["Loading", "Production"]})";
        std::ofstream(root / "scenes/Loading.json") << R"({"roots": []})";
        std::ofstream(root / "scenes/Production.json")
            << R"({"roots": [{"name": "Managers", "children": [{"name": "A"}, {"name": "B"}]},
                             {"name": "Level", "children": [{"name": "C"}, {"name": "D"}]},
                             {"name": "Lights"}]})";
        engine::RegisterEngineContentTypes(w.rt);
        w.rt.Holder<engine::Assets>()->SetRoot(root);
        engine::SceneLoading::Of(w.rt).SetObjectsPerFrame(1);
    }
    ~SceneWorld() { std::filesystem::remove_all(root); }

    // Process id and test name keep runs in parallel out of each other's folders. The name is
    // taken from the running test, so a SceneWorld can only be made inside one. Member order
    // matters: the loader is built on the runtime in w and must stay below it.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("wc-startup-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    coretest::World w;
    EngineSceneLoader loader{w.rt};
};

TEST(EngineSceneLoader, HoldsAtNinetyPercentWhileActivationIsForbidden) {
    SceneWorld s;
    auto op = s.loader.LoadSceneAdditiveAsync("Production");
    op->SetAllowSceneActivation(false);
    int completions = 0;
    rx::Disposable sub = op->OnCompleted([&] { ++completions; });
    // Twenty steps are more than the objects need at one per frame, so the load is waiting for
    // permission and not still building. Until then none of its objects can be found.
    s.w.rt.Step(20);
    EXPECT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(s.w.rt.FindObject("Managers"), nullptr);

    op->SetAllowSceneActivation(true);
    // With everything already built, a single frame is enough to activate the scene and report
    // completion.
    s.w.rt.Step(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_NE(s.w.rt.FindObject("Managers/B"), nullptr);

    // A handler attached after completion runs at once; a disposed one never.
    int late = 0;
    rx::Disposable lateSub = op->OnCompleted([&] { ++late; });
    EXPECT_EQ(late, 1);
}

struct TaskRun {
    std::shared_ptr<SceneLoadingTask> task;
    std::vector<float> progress;
    int completes = 0;
    int errors = 0;
};

// Fills run in place, because the handlers keep a reference to it. They are attached before Start
// so that a failure reported straight away is counted too. The loop ends at the first outcome; the
// cap of 30 frames turns a stuck load into failed counts instead of a hang.
void RunTask(SceneWorld& s, TaskRun& run, const std::string& scene) {
    run.task = std::make_shared<SceneLoadingTask>(scene, s.loader, s.w.rt.Scheduler());
    run.task->Complete().Add([&run](std::shared_ptr<ILoadingTask>) { ++run.completes; });
    run.task->Error().Add([&run](std::shared_ptr<ILoadingTask>) { ++run.errors; });
    run.task->Start();
    for (int frame = 0; frame < 30 && run.completes + run.errors == 0; ++frame) {
        s.w.rt.Step(1);
        run.progress.push_back(run.task->Progress());
    }
}

TEST(SceneLoadingTask, LoadsTheRealSceneAdditivelyThroughTheHold) {
    SceneWorld s;
    const std::size_t scenesBefore = s.w.rt.SceneCount();
    TaskRun run;
    RunTask(s, run, "Production");
    EXPECT_EQ(run.completes, 1);
    EXPECT_EQ(run.errors, 0);
    EXPECT_EQ(run.task->ErrorMsg(), std::nullopt);
    ASSERT_GE(run.progress.size(), 7u);  // one object per frame: the progress is real
    // Leaves out the last entry, which belongs to the finishing frame: progress never falls, stays
    // at or below 0.9 while loading and reaches 1 only with completion.
    for (std::size_t i = 0; i + 1 < run.progress.size(); ++i) {
        EXPECT_LE(run.progress[i], 0.9f) << i;
        EXPECT_LE(run.progress[i], run.progress[i + 1]) << i;
    }
    EXPECT_EQ(run.progress.back(), 1.0f);
    // One scene more than before shows that the load was additive and replaced nothing.
    EXPECT_EQ(s.w.rt.SceneCount(), scenesBefore + 1);
    EXPECT_NE(s.w.rt.FindObject("Level/D"), nullptr);
    s.w.rt.Step(3);  // nothing more is reported
    EXPECT_EQ(run.completes, 1);
}

// The name is absent from the build list, so the task must report one error, no completion, and a
// message naming the scene.
TEST(SceneLoadingTask, AMissingSceneFailsWithItsName) {
    SceneWorld s;
    TaskRun run;
    RunTask(s, run, "Nowhere");
    EXPECT_EQ(run.completes, 0);
    EXPECT_EQ(run.errors, 1);
    EXPECT_EQ(run.task->ErrorMsg(), std::optional<std::string>("Can't load scene: Nowhere"));
}

}  // namespace
