/*
 * Pins down when the scheduler runs callbacks, in which order, and how it behaves when they
 * cancel, throw or outlive it. Tests register callbacks in slots or as timers, and TestClock
 * drives the passes: Frame runs a whole frame, while BeginFrame followed by Run calls lets a test
 * register work between two slots of one frame. Callbacks write to locals captured by reference,
 * which the test then compares. Work registered during a pass does not join that pass, and several
 * tests rest on this rule.
 */
#include "reactive/Scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "reactive/TestClock.h"

namespace rx {
namespace {

using test::TestClock;

TEST(Scheduler, RunsSlotsInTheOrderTheFrameLoopCallsThem) {
    TestClock clock;
    std::vector<std::string> log;
    // Registered in the reverse of the expected order, so the log can come out right just by slot
    // order and not by registration order.
    clock.scheduler.Every(Slot::EndOfFrame, [&] { log.push_back("end"); });
    clock.scheduler.Every(Slot::Routines, [&] { log.push_back("routines"); });
    clock.scheduler.Every(Slot::Update, [&] { log.push_back("update"); });
    clock.scheduler.Every(Slot::FixedBeforeSimulation, [&] { log.push_back("fixed"); });
    clock.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "update", "routines", "end"}));
}

TEST(Scheduler, TimersNeverFireInTheirCreationFrame) {
    struct Case {
        const char* name;
        TimeDomain domain;
        double seconds;
        double timeScale;
        // The loop below stops after 10 frames, so 0 means that firedAt was never written.
        int expectedFrame;  // frame (counted from the creating one) in which it fires; 0 = never in 10
    };
    // Due frames follow from the scaled step. 0.3 s needs three frames, as two give 0.25 and three
    // give 0.375; at half speed a frame adds 0.0625, so 0.125 s takes two.
    const Case cases[] = {
        {"zero seconds fires next frame", TimeDomain::Game, 0.0, 1, 1},
        {"negative seconds fires next frame", TimeDomain::Game, -1.0, 1, 1},
        {"0.3 s at 0.125 s per frame", TimeDomain::Game, 0.3, 1, 3},
        {"exactly one frame's delta", TimeDomain::Game, 0.125, 1, 1},
        {"game time at scale 0 never fires", TimeDomain::Game, 0.125, 0, 0},
        {"unscaled time at scale 0 fires", TimeDomain::Unscaled, 0.125, 0, 1},
        {"game time at half speed", TimeDomain::Game, 0.125, 0.5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock(0.125);
        clock.timeScale = c.timeScale;
        clock.Frame();
        int firedAt = 0;
        // Captured by reference: the timer stores the number of the frame it fires in. It is 0
        // during the creating frame, so a timer firing too early would leave firedAt at 0 and fail
        // a case that expects 1.
        int frame = 0;
        // Created during the frame's Update pass: a later slot of the same frame must not see it either.
        clock.BeginFrame();
        clock.scheduler.Run(Slot::Update);
        // Runs after this frame's Update pass, with Routines and EndOfFrame still to come.
        clock.scheduler.After(c.domain, c.seconds, [&] { firedAt = frame; });
        clock.scheduler.Run(Slot::Routines);
        clock.scheduler.Run(Slot::EndOfFrame);
        for (frame = 1; frame <= 10 && firedAt == 0; ++frame)
            clock.Frame();
        EXPECT_EQ(firedAt, c.expectedFrame);
    }
}

TEST(Scheduler, CallbackScheduledDuringAPassWaitsForTheNextPass) {
    TestClock clock;
    int inner = 0;
    // The inner callback goes into the very slot being run. Were it picked up by the running pass,
    // a callback that reschedules itself could keep that pass from ending.
    clock.scheduler.Once(Slot::Update, [&] { clock.scheduler.Once(Slot::Update, [&] { ++inner; }); });
    clock.Frame();
    EXPECT_EQ(inner, 0);
    clock.Frame();
    EXPECT_EQ(inner, 1);
}

TEST(Scheduler, EndOfFrameOnceRunsInThisFrameAndNextFrameInTheNext) {
    TestClock clock;
    clock.Frame();
    int once = 0, next = 0;
    clock.BeginFrame();
    clock.scheduler.Run(Slot::Update);
    // EndOfFrame has not run yet in this frame, so Once catches it now, while NextFrame lets that
    // pass go by and waits for the one after.
    clock.scheduler.Once(Slot::EndOfFrame, [&] { ++once; });
    clock.scheduler.NextFrame(Slot::EndOfFrame, [&] { ++next; });
    clock.scheduler.Run(Slot::EndOfFrame);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(next, 0);
    clock.Frame();
    EXPECT_EQ(next, 1);
}

TEST(Scheduler, CancelDuringAPassSkipsTheCancelledCallback) {
    TestClock clock;
    int second = 0;
    Scheduler::Ticket victim;
    // Captures victim by reference because the ticket is assigned on the next line. This callback
    // is registered first, so it runs first and cancels the other within the same pass. In frame 2
    // it cancels the same ticket again, which must do nothing.
    clock.scheduler.Every(Slot::Update, [&] { clock.scheduler.Cancel(victim); });
    victim = clock.scheduler.Every(Slot::Update, [&] { ++second; });
    clock.Frames(2);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(clock.scheduler.IsPending(victim));
}

TEST(Scheduler, RepeatingCallbackMayCancelItself) {
    TestClock clock;
    int runs = 0;
    Scheduler::Ticket self;
    // The callback reads self when it runs, by which time the assignment is done. Cancelling from
    // inside must drop the entry without disturbing the pass: runs stops at 2 out of 5 frames.
    self = clock.scheduler.Every(Slot::Update, [&] {
        if (++runs == 2)
            clock.scheduler.Cancel(self);
    });
    clock.Frames(5);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(clock.scheduler.PendingCount(), 0u);
}

TEST(Scheduler, DueTimersFireByDueTimeThenInSchedulingOrder) {
    TestClock clock;
    std::vector<int> order;
    // Scheduled first but due last, so the expected order shows that due time outranks scheduling
    // order. The two 0.1 s timers tie and fall back to scheduling order, 1 before 2.
    clock.scheduler.After(TimeDomain::Game, 0.3, [&] { order.push_back(3); });
    clock.scheduler.After(TimeDomain::Game, 0.1, [&] { order.push_back(1); });
    clock.scheduler.After(TimeDomain::Game, 0.1, [&] { order.push_back(2); });
    clock.scheduler.Every(Slot::Update, [&] { order.push_back(0); });
    clock.Frames(3);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 0, 3}));  // streams first, then timers by due time
}

TEST(Scheduler, IntervalFiresOncePerPassAndSkipsMissedTicks) {
    TestClock clock(0.125);
    int ticks = 0;
    // The period is half a frame, so 8 periods pass in 4 frames. One tick per pass is delivered
    // and the surplus is dropped, not saved up for later.
    clock.scheduler.Interval(TimeDomain::Game, 0.0625, [&] { ++ticks; });
    clock.Frames(4);
    EXPECT_EQ(ticks, 4);
}

TEST(Scheduler, DisposableCancelsAndOutlivesTheScheduler) {
    Disposable handle;
    int runs = 0;
    {
        TestClock clock;
        handle = clock.scheduler.EveryDisposable(Slot::Update, [&] { ++runs; });
        clock.Frame();
        // Stops the first registration after its single run. The second one, made below, sees no
        // frame before the clock goes, so runs stays at 1.
        handle.Dispose();
        clock.Frame();
        handle = clock.scheduler.EveryDisposable(Slot::Update, [&] { ++runs; });
    }
    handle.Dispose();  // the scheduler is gone: harmless
    EXPECT_EQ(runs, 1);
}

TEST(Scheduler, ThrowingCallbackIsReportedAndThePassGoesOn) {
    TestClock clock;
    test::ErrorLog errors;
    // Sends the scheduler's errors to the log, where an entry pairs the place of the error with
    // the exception's text.
    errors.Attach(clock.scheduler);
    int after = 0, repeats = 0;
    clock.scheduler.Every(Slot::Update, [&] {
        ++repeats;
        throw std::runtime_error("boom");
    });
    // Registered after the throwing callback, so it counts 2 only if the pass goes on past the
    // exception in both frames.
    clock.scheduler.Every(Slot::Update, [&] { ++after; });
    clock.Frames(2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(repeats, 2);  // a repeating callback that throws stays scheduled
    ASSERT_EQ(errors.entries.size(), 2u);
    EXPECT_EQ(errors.entries[0].first, "scheduled callback (Update)");
    EXPECT_EQ(errors.entries[0].second, "boom");
}

TEST(Scheduler, RunIsNotReentrant) {
    TestClock clock;
    test::ErrorLog errors;
    errors.Attach(clock.scheduler);
    // A pass started from inside a callback is refused. The refusal ends up in the error log as a
    // single entry and does not escape from Frame.
    clock.scheduler.Once(Slot::Update, [&] { clock.scheduler.Run(Slot::Routines); });
    clock.Frame();
    ASSERT_EQ(errors.entries.size(), 1u);
    clock.Frame();  // still usable afterwards
}

TEST(Scheduler, CurrentScopesNestAndRestore) {
    EXPECT_EQ(Scheduler::TryCurrent(), nullptr);
    // With no scope open, Current throws while TryCurrent returns null, so code that can do
    // without a scheduler should ask with TryCurrent.
    EXPECT_THROW(Scheduler::Current(), std::logic_error);
    Scheduler a, b;
    {
        Scheduler::CurrentScope sa(a);
        EXPECT_EQ(&Scheduler::Current(), &a);
        {
            Scheduler::CurrentScope sb(b);
            EXPECT_EQ(&Scheduler::Current(), &b);
        }
        // Closing the inner scope brings back the scheduler that was current before it, not null.
        // This relies on scopes closing in the reverse order of opening, as block locals do.
        EXPECT_EQ(&Scheduler::Current(), &a);
    }
    EXPECT_EQ(Scheduler::TryCurrent(), nullptr);
}

TEST(Scheduler, OwnerRefEndsWhenTheSchedulerIsDestroyed) {
    LifetimeRef ref;
    bool ended = false;
    {
        Scheduler s;
        ref = s.OwnerRef();
        // The callback runs while the scheduler is being destroyed, so ended and ref are declared
        // outside the block and outlive it.
        ref.OnEnd([&] { ended = true; });
        EXPECT_TRUE(ref.Alive());
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(ref.Alive());
}

}  // namespace
}  // namespace rx
