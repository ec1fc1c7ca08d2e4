/*
 * Checks how coroutines are driven by engine frames. Routines start on a persistent runner and go
 * on until stopped, and awaiting a duration resumes a task in a later frame once the time has
 * passed. World::Step advances the frames, so no real time is spent waiting.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/RoutineExtension.h"
#include "core/TimeSpanExtension.h"
#include "reactive/Task.h"
#include "tests/core/World.h"

namespace {

using namespace std::chrono_literals;
namespace TimeSpanExtension = Tarnwick::Common::Extensions::TimeSpanExtension;

// Keeps a reference to the counter across its waits, so the counter must outlive the routine. The
// loop has no exit of its own.
engine::Routine CountFrames(int& frames) {
    while (true) {
        ++frames;
        co_await engine::NextFrame{};
    }
}

TEST(RoutineExtension, RunsOnThePersistentRunnerUntilStopped) {
    coretest::World w;
    int frames = 0;
    engine::RoutineHandle handle = Orvel::Utils::RoutineExtension::Run(CountFrames(frames));
    EXPECT_EQ(frames, 1);  // ran at once up to its first wait
    w.rt.Step(3);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(w.rt.Routines().GetObject().GetScene(), &w.rt.PersistentScene());
    Orvel::Utils::RoutineExtension::Stop(handle);
    w.rt.Step(3);
    EXPECT_EQ(frames, 4);
}

rx::Task<> WaitTwice(int& stage) {
    co_await TimeSpanExtension::GetAwaiter(500ms);
    stage = 1;
    using TimeSpanExtension::operator co_await;
    // Durations are std types, so argument-dependent lookup would miss this operator; the
    // using-declaration above makes it visible.
    co_await 0s;
    stage = 2;
}

TEST(TimeSpanExtension, ResumesOnceTheTimerFiredAndNeverInTheStartingFrame) {
    coretest::World w;
    int stage = 0;
    w.rt.SetFrameDelta(0.25);
    WaitTwice(stage).Forget("WaitTwice");
    w.rt.Step(1);
    EXPECT_EQ(stage, 0);
    w.rt.Step(1);  // 0.5 s
    EXPECT_EQ(stage, 1);
    w.rt.Step(1);  // a zero duration still waits for the next frame
    EXPECT_EQ(stage, 2);
}

}  // namespace
