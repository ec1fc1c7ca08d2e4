/*
 * Runs coroutines on a component and checks when each kind of wait resumes, what stops a routine,
 * and that its frame is released when its owner goes. The body runs at once up to its first wait,
 * and later parts run while the test steps the runtime, leaving marks in the journal. Routines
 * belong to the component that started them, so disabling, deactivating or destroying it ends
 * them; the runtime's own runner is the owner for routines that must outlast a scene. Stopped
 * routines must also leave no entry behind in the scheduler.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using enginetest::Journal;

namespace {

// Has no handlers of its own; it only serves as an owner for routines.
class Host : public Component {
    ENGINE_TYPE(Host, Component)
};

// Notes its own destruction, so a test can see that a routine's frame was destroyed.
struct Sentinel {
    // Points into the test, because the sentinel itself lives in the coroutine frame and is gone
    // once the flag is set.
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

// The tag is taken by value, so the coroutine frame keeps its own copy across the waits; a
// reference to the caller's temporary would dangle. With a count of 2 it writes a0 at the start,
// a1 after one frame and aend after two.
Routine Steps(Journal& j, std::string tag, int count) {
    for (int i = 0; i < count; ++i) {
        j.lines.push_back(tag + std::to_string(i));
        co_await NextFrame{};
    }
    j.lines.push_back(tag + "end");
}

// Initialised from top to bottom: the journal, object and host references all come from the
// runtime above them.
struct Fixture {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    SceneObject& object = rt.CreateObject("Host");
    Host& host = object.AddComponent<Host>();
};

TEST(Routine, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
    Fixture f;
    RoutineHandle h = f.host.StartRoutine(Steps(f.journal, "a", 2));
    EXPECT_EQ(f.journal.Take(), "a0");
    EXPECT_TRUE(f.host.IsRoutineRunning(h));
    f.rt.Step();
    EXPECT_EQ(f.journal.Take(), "a1");
    f.rt.Step();
    EXPECT_EQ(f.journal.Take(), "aend");
    EXPECT_FALSE(f.host.IsRoutineRunning(h));
    EXPECT_EQ(f.host.RoutineCount(), 0u);
}

TEST(Routine, GameTimeWaitStandsStillAtTimeScaleZeroRealTimeDoesNot) {
    Fixture f;
    f.rt.Time().SetTimeScale(0);
    // The lambda captures nothing and takes the journal as a parameter. The lambda object dies at
    // the end of this statement while the coroutine lives on; parameters are kept in the coroutine
    // frame, captures are not.
    f.host.StartRoutine([](Journal& j) -> Routine {
        co_await WaitSeconds{0.1};
        j.lines.push_back("game");
    }(f.journal));
    f.host.StartRoutine([](Journal& j) -> Routine {
        co_await WaitRealSeconds{0.1};
        j.lines.push_back("real");
    }(f.journal));
    // Five frames are 5/60 s, about 0.083 s, so the real-time wait isn't over yet either.
    f.rt.Step(5);
    EXPECT_EQ(f.journal.Take(), "");
    f.rt.Step(2);  // 7/60 s > 0.1 s
    EXPECT_EQ(f.journal.Take(), "real");
    f.rt.Step(100);
    EXPECT_EQ(f.journal.Take(), "");
    f.rt.Time().SetTimeScale(1);
    // Only now does game time move: 7/60 s is about 0.117 s, enough for the 0.1 s wait that began
    // at scale zero.
    f.rt.Step(7);
    EXPECT_EQ(f.journal.Take(), "game");
}

TEST(Routine, ZeroSecondWaitResumesNextFrame) {
    Fixture f;
    f.host.StartRoutine([](Journal& j) -> Routine {
        // Even a wait of zero gives up control, so nothing is recorded before the next step.
        co_await WaitSeconds{0};
        j.lines.push_back("resumed");
    }(f.journal));
    EXPECT_EQ(f.journal.Take(), "");
    f.rt.Step();
    EXPECT_EQ(f.journal.Take(), "resumed");
}

TEST(Routine, ConditionEndOfFrameAndFixedStepWaits) {
    Fixture f;
    bool ready = false;
    f.host.StartRoutine([](Journal& j, bool& flag) -> Routine {
        co_await WaitUntil([&flag] { return flag; });
        j.lines.push_back("until");
        co_await WaitEndOfFrame{};
        j.lines.push_back("end");
        co_await WaitFixedStep{};
        j.lines.push_back("fixed");
    }(f.journal, ready));
    f.rt.Step(3);
    EXPECT_EQ(f.journal.Take(), "");
    ready = true;
    f.rt.Step();  // until (phase 5), then end of frame (phase 10) in the same frame
    EXPECT_EQ(f.journal.Take(), "until end");
    // Two frames cover about 0.033 s, more than one 0.02 s fixed step, so at least one step is
    // sure to fall within them.
    f.rt.Step(2);
    EXPECT_EQ(f.journal.Take(), "fixed");
}

TEST(Routine, StopOneStopAllAndDisableStopThem) {
    Fixture f;
    RoutineHandle a = f.host.StartRoutine(Steps(f.journal, "a", 100));
    f.host.StartRoutine(Steps(f.journal, "b", 100));
    f.journal.Take();
    f.host.StopRoutine(a);
    EXPECT_FALSE(a);
    f.rt.Step();
    EXPECT_EQ(f.journal.Take(), "b1");
    // Disabling ends the routines rather than pausing them, so enabling the host again brings
    // nothing back.
    f.host.SetEnabled(false);
    EXPECT_EQ(f.host.RoutineCount(), 0u);
    f.host.SetEnabled(true);
    f.rt.Step(3);
    EXPECT_EQ(f.journal.Take(), "");
    f.host.StartRoutine(Steps(f.journal, "c", 100));
    f.object.SetActive(false);
    f.object.SetActive(true);
    f.rt.Step(3);
    // c0 was written when the routine started; deactivating the object ended it before it could
    // resume.
    EXPECT_EQ(f.journal.Take(), "c0");
    EXPECT_EQ(f.rt.Scheduler().PendingCount(), 0u);
}

TEST(Routine, CannotStartOnInactiveComponent) {
    Fixture f;
    std::vector<std::string> errors;
    f.rt.Log().Subscribe([&](const LogMessage& m) {
        if (m.kind == LogKind::Error)
            errors.emplace_back(m.text);
    });
    f.host.SetEnabled(false);
    // The returned handle is empty, and the missing a0 shows that not even the part before the
    // first wait was run.
    EXPECT_FALSE(f.host.StartRoutine(Steps(f.journal, "a", 1)));
    EXPECT_EQ(f.journal.Take(), "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Host]"), std::string::npos);
}

TEST(Routine, OwnerDestroyedDuringRoutineDestroysItsFrame) {
    Fixture f;
    bool frameDestroyed = false;
    f.host.StartRoutine([](Fixture& fx, bool& flag) -> Routine {
        Sentinel sentinel{&flag};
        co_await NextFrame{};
        fx.rt.Destroy(fx.object);  // deferred: the routine's object goes at the end of this frame
        fx.journal.lines.push_back("destroying");
        co_await NextFrame{};  // so this wait never resumes
        fx.journal.lines.push_back("resumed after destruction");
    }(f, frameDestroyed));
    EXPECT_FALSE(frameDestroyed);
    f.rt.Step();  // resumes in phase 5, asks for destruction; phase 11 destroys object and routine
    // The sentinel's destructor has run although the body never got past its second wait:
    // destroying the owner releases the suspended coroutine frame with its locals.
    EXPECT_TRUE(frameDestroyed);
    f.rt.Step(3);
    EXPECT_EQ(f.journal.Take(), "destroying");
}

TEST(Routine, ImmediateDestructionFromInsideTheRoutine) {
    Fixture f;
    bool frameDestroyed = false;
    f.host.StartRoutine([](Fixture& fx, bool& flag) -> Routine {
        Sentinel sentinel{&flag};
        co_await NextFrame{};
        fx.rt.DestroyImmediate(fx.object);  // its owner is gone while it runs
        // The coroutine frame has to survive its owner until the next wait, or this line would run
        // on freed memory. It only uses references to objects in the test, not the destroyed host.
        fx.journal.lines.push_back("still running");
        co_await NextFrame{};
        fx.journal.lines.push_back("resumed after destruction");
    }(f, frameDestroyed));
    f.rt.Step(3);
    EXPECT_TRUE(frameDestroyed);
    EXPECT_EQ(f.journal.Take(), "still running");
    EXPECT_EQ(f.rt.Scheduler().PendingCount(), 0u);
}

TEST(Routine, ExceptionEndsTheRoutineAndIsLoggedWithItsComponent) {
    std::ostringstream quiet;
    HeadlessOptions options;
    options.diagnosticsOutput = &quiet;
    options.logOutput = &quiet;
    HeadlessRuntime rt(options);
    Journal& journal = *rt.Holder<Journal>();
    Host& host = rt.CreateObject("Host").AddComponent<Host>();
    std::string logged;
    rt.Log().Subscribe([&](const LogMessage& m) {
        if (m.kind == LogKind::Exception)
            logged = std::string(m.text) + " @" + std::string(m.context->Name());
    });
    host.StartRoutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }());
    // Runs beside the failing routine on the same host. It is finished after three frames, which
    // shows that the exception ended only the routine that threw.
    host.StartRoutine(Steps(journal, "ok", 3));
    rt.Step(4);
    EXPECT_EQ(logged, "std::runtime_error: routine failed @Host");
    EXPECT_EQ(journal.Take(), "ok0 ok1 ok2 okend");
    EXPECT_EQ(host.RoutineCount(), 0u);
}

TEST(Routine, RunnerRoutinesSurviveSceneUnload) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    Scene& level = rt.CreateScene("Level");
    Host& host = rt.CreateObject("Host").AddComponent<Host>();
    // A new object goes into the scene just created, so unloading that scene takes the host with
    // it.
    EXPECT_EQ(host.GetObject().GetScene(), &level);
    rt.Routines().Run(Steps(journal, "r", 3));
    rt.UnloadScene(level);
    rt.Step(4);
    // r0 was written before the unload and the rest after it, since the runner's object lives in
    // the persistent scene.
    EXPECT_EQ(journal.Take(), "r0 r1 r2 rend");
    EXPECT_EQ(rt.Routines().GetObject().GetScene(), &rt.PersistentScene());
    // The persistent scene is not part of the count.
    EXPECT_EQ(rt.SceneCount(), 0u);
}

}  // namespace
