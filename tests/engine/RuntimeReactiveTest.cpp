/*
 * Checks that a headless runtime serves as the scheduler of the reactive library: its steps
 * advance timers and coroutine tasks, and the error of a forgotten task ends up in the runtime's
 * log and diagnostics. It also shows which of two living runtimes the library uses.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "reactive/Reactive.h"

using namespace engine;

namespace {
rx::Task<> FailAfterAFrame() {
    co_await rx::NextFrames(1);
    throw std::runtime_error("boom");
}
}  // namespace

TEST(RuntimeReactive, CurrentRuntimeDrivesReactiveTimersAndReportsUnhandledTaskErrors) {
    std::ostringstream diagnostics;
    HeadlessOptions options;
    options.diagnosticsOutput = &diagnostics;
    HeadlessRuntime rt(std::move(options));
    ASSERT_EQ(rx::Scheduler::TryCurrent(), &rt.Scheduler());

    std::vector<std::string> logged;
    rx::Disposable listening =
        rt.Log().Subscribe([&](const LogMessage& m) { logged.push_back(std::string(m.text)); });

    int fired = 0;
    // Two steps advance about 0.033 s, short of 0.05; four advance about 0.067 s, so the timer
    // fires in the second pair.
    rx::Timer(0.05).Subscribe([&](auto&&...) { ++fired; });
    FailAfterAFrame().Forget("MData.OnEnable");
    rt.Step(2);  // 1/30 s: the timer is not due yet; the task has failed
    EXPECT_EQ(fired, 0);
    rt.Step(2);
    EXPECT_EQ(fired, 1);

    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("unhandled error in MData.OnEnable"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
    EXPECT_NE(diagnostics.str().find("MData.OnEnable"), std::string::npos);
    listening.Dispose();
}

TEST(RuntimeReactive, ReactiveCurrentFollowsTheCurrentRuntime) {
    {
        // The first runtime built becomes current, and building another does not displace it until
        // MakeCurrent is called.
        HeadlessRuntime first;
        HeadlessRuntime second;
        EXPECT_EQ(rx::Scheduler::TryCurrent(), &first.Scheduler());
        second.MakeCurrent();
        EXPECT_EQ(rx::Scheduler::TryCurrent(), &second.Scheduler());
    }
    EXPECT_EQ(rx::Scheduler::TryCurrent(), nullptr);
}
