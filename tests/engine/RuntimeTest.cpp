/*
 * Exercises a headless runtime's lifetime: holders made on demand and torn down in reverse, a quit
 * that lets the frame finish, startup hooks, and the change from one runtime to the next. The log
 * tests follow messages to listeners, text output and diagnostics, and check the diagnostics files
 * on disk. Services and recording components write what happened into containers outside the
 * runtime, so the order can be compared after the shutdown.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Rec;

namespace {

// Collects names from destructors. It has to outlive the runtime, because the services write into
// it while they are being destroyed.
struct Order {
    std::vector<std::string> destroyed;
};

struct ServiceA {
    Order* order = nullptr;
    ~ServiceA() {
        if (order)
            order->destroyed.push_back("A");
    }
};
struct ServiceB {
    // Asking for the other service here makes its construction finish first, so teardown in
    // reverse order destroys this one while a is still alive.
    explicit ServiceB(Runtime& rt) : a(rt.Holder<ServiceA>()) {}
    ServiceA* a;
    Order* order = nullptr;
    ~ServiceB() {
        if (order)
            order->destroyed.push_back("B");
    }
};
struct Late {};

TEST(Runtime, QuitNoticesThenDestructionAndNoServiceRecreated) {
    Order order;
    bool lateWasNull = false;
    {
        HeadlessRuntime rt;
        std::vector<std::string> seen;        // outside the runtime: its holders are gone after the shutdown
        ServiceB* b = rt.Holder<ServiceB>();  // creates A first, inside B's constructor
        b->order = &order;
        b->a->order = &order;
        EXPECT_EQ(rt.Holder<ServiceB>(), b);
        Rec& a = rt.CreateObject("A").AddComponent<Rec>("a");
        Rec& other = rt.CreateObject("B").AddComponent<Rec>("b");
        other.hook = [&](Rec& self, std::string_view step) {
            seen.push_back(self.tag + "." + std::string(step));
        };
        a.hook = [&](Rec& self, std::string_view step) {
            seen.push_back(self.tag + "." + std::string(step));
            // During teardown, existing holders can still be looked up but new ones are refused:
            // Holder gives null for a type that was not created before, while FindHolder still
            // finds ServiceB.
            if (step == "OnDestroyed") {
                lateWasNull = self.GetRuntime().Holder<Late>() == nullptr;
                EXPECT_NE(self.GetRuntime().FindHolder<ServiceB>(), nullptr);  // still there
            }
        };
        rt.Step();
        seen.clear();
        rt.Quit();
        EXPECT_FALSE(rt.IsShutDown());
        // Of the three frames asked for, one runs: it brings the count from 1 to 2, and the
        // shutdown stops the rest.
        rt.Step(3);  // finishes the frame, then shuts down
        EXPECT_TRUE(rt.IsShutDown());
        EXPECT_EQ(rt.Time().FrameCount(), 2);
        // Both components hear of the quit before either is torn down; then the first is disabled
        // and destroyed before the second one's turn.
        EXPECT_EQ(seen, (std::vector<std::string>{"a.Quit", "b.Quit", "a.OnDisabled", "a.OnDestroyed",
                                                  "b.OnDisabled", "b.OnDestroyed"}));
        EXPECT_EQ(rt.Holder<ServiceA>(), nullptr);
        EXPECT_THROW(rt.Routines(), std::logic_error);
    }
    EXPECT_TRUE(lateWasNull);
    EXPECT_EQ(order.destroyed, (std::vector<std::string>{"B", "A"}));  // reverse creation order
}

struct SelfAsking {
    explicit SelfAsking(Runtime& rt) { rt.Holder<SelfAsking>(); }
};

TEST(Runtime, HolderAskedForDuringItsOwnCreationThrows) {
    HeadlessRuntime rt;
    // The constructor asks for the very holder under construction, which would recurse without end
    // if it were not detected. The failed attempt leaves nothing behind, so FindHolder gives null.
    EXPECT_THROW(rt.Holder<SelfAsking>(), std::logic_error);
    EXPECT_EQ(rt.FindHolder<SelfAsking>(), nullptr);
}

TEST(Runtime, FreshRuntimesShareNothing) {
    {
        HeadlessRuntime first;
        first.Holder<Journal>()->lines.push_back("x");
        first.CreateObject("A");
        EXPECT_EQ(&Runtime::Current(), &first);
    }
    EXPECT_EQ(Runtime::CurrentOrNull(), nullptr);
    // With the first runtime gone there is no current one, so this one takes that place on
    // construction and starts without the holder or object made before.
    HeadlessRuntime second;
    EXPECT_EQ(second.FindHolder<Journal>(), nullptr);
    EXPECT_EQ(second.FindObject("A"), nullptr);
    EXPECT_EQ(&Runtime::Current(), &second);
}

TEST(Runtime, StartupHooksRunOnceBeforeTheFirstFrame) {
    HeadlessRuntime rt;
    int runs = 0;
    bool runnerExisted = false;
    // The hook runs within the first Step, when the persistent scene already has its one root
    // object. Later frames do not run it again, and registering another is refused once frames
    // have run.
    rt.AddStartupHook([&](Runtime& r) {
        ++runs;
        runnerExisted = r.PersistentScene().RootCount() == 1;
    });
    rt.Step(3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(runnerExisted);
    EXPECT_THROW(rt.AddStartupHook([](Runtime&) {}), std::logic_error);
}

TEST(Log, SilencedOutputStillNotifiesListeners) {
    std::ostringstream out, diag;
    HeadlessOptions options;
    options.logOutput = &out;
    options.diagnosticsOutput = &diag;
    HeadlessRuntime rt(options);
    auto& o = rt.CreateObject("Ctx");
    std::vector<std::string> heard;
    rx::Disposable sub = rt.Log().Subscribe([&](const LogMessage& m) {
        heard.push_back(std::string(ToString(m.kind)) + ":" + std::string(m.text) + ":" +
                        std::string(m.context ? m.context->Name() : "-") + ":" + std::string(m.stackTrace));
    });
    rt.Log().Warning("shown", &o);
    rt.Log().SetOutputEnabled(false);
    rt.Log().Error("hidden");
    rt.Log().Assert(false, "assert");
    rt.Log().Exception(std::invalid_argument("bad"));
    sub.Dispose();
    // The subscription is gone and output is still off, so this message appears in neither
    // expectation.
    rt.Log().Log("after");
    EXPECT_EQ(heard, (std::vector<std::string>{"Warning:shown:Ctx:", "Error:hidden:-:", "Assert:assert:-:",
                                               "Exception:std::invalid_argument: bad:-:"}));
    EXPECT_EQ(out.str(), "[Warning] shown (context: Ctx <engine.SceneObject>)\n");
    EXPECT_NE(diag.str().find("std::invalid_argument: bad"), std::string::npos);  // never silenced
}

TEST(Log, DiagnosticsGoToTheProfileFolder) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("wc-engine-diag-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::ostringstream quiet;
    {
        HeadlessOptions options;
        options.profileDir = dir;
        options.diagnosticsOutput = &quiet;
        HeadlessRuntime rt(options);
        rt.Diagnostics().Report("seed", "random seed 42");
    }
    std::ifstream in(dir / "diagnostics.log");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[seed] random seed 42");
    std::filesystem::remove_all(dir);
}

TEST(Log, TheDiagnosticsLogIsCappedAndRotates) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("wc-engine-rotate-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::ostringstream quiet;
    {
        Diagnostics diagnostics(&quiet, dir);
        // Each line takes a little over 1000 bytes, so 2500 of them come to about 2.5 MB. That
        // exceeds two files of 1 MiB and forces more than one rotation.
        const std::string text(1000, 'x');
        for (int i = 0; i < 2500; ++i)
            diagnostics.Report("test", std::to_string(i) + " " + text);
    }
    const auto log = dir / "diagnostics.log";
    const auto older = dir / "diagnostics.log.1";
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(log), 1024u * 1024u);
    EXPECT_LE(std::filesystem::file_size(older), 1024u * 1024u);
    // The newest report is in the current file, and nothing older than two files' worth is kept.
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        last = line;
    EXPECT_EQ(last.substr(0, 12), "[test] 2499 ");
    std::filesystem::remove_all(dir);
}

}  // namespace
