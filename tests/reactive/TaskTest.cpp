/*
 * Tests coroutine tasks that wait on streams, timers, frame slots and other tasks. A task starts
 * running when called and goes on until it must wait; the event it waits for then resumes it
 * inside the call that delivers the event, be it Set, Execute or a scheduler pass. It ends by
 * returning, by an exception kept for whoever observes the task, or by cancellation through a
 * token, an owner or the scheduler's end. Failures that nobody observes go to the scheduler's
 * error log. Coroutine lambdas with captures are stored in named locals, since the coroutine reads
 * its captures through the closure.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "reactive/Awaitables.h"
#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"
#include "reactive/Sources.h"
#include "reactive/Subject.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"
#include "reactive/TestClock.h"

namespace rx {
namespace {

using test::TestClock;

struct TaskFixture : ::testing::Test {
    TestClock clock{0.125};
    // Lets the tests call Delay, NextFrames and the like without a scheduler argument. Declared
    // after clock because it refers to the clock's scheduler, and so it is also destroyed before
    // it.
    Scheduler::CurrentScope scope{clock.scheduler};
    test::ErrorLog errors;
    std::vector<std::string> log;
    TaskFixture() { errors.Attach(clock.scheduler); }
};

using TaskTest = TaskFixture;

// Both parameters are references, so the property and the log must outlive the wait.
Task<int> WaitForPositive(const ObservableProperty<int>& p, std::vector<std::string>& log) {
    log.push_back("start");
    // The property replays its value on subscribing, so a positive one ends the wait without
    // suspending. Otherwise the filter holds back values until a Set brings one above 0.
    int v = co_await FirstValue(p.Where([](int x) { return x > 0; }));
    log.push_back("got " + std::to_string(v));
    co_return v * 10;
}

TEST_F(TaskTest, StartsEagerlyAndResumesInsideTheDeliveringSet) {
    ObservableProperty<int> p(0);
    Task<int> t = WaitForPositive(p, log);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // Runs the rest of the coroutine before returning, so "got 3" comes before "after Set" and the
    // result is 3 * 10 = 30.
    p.Set(3);
    log.push_back("after Set");
    EXPECT_EQ(log, (std::vector<std::string>{"start", "got 3", "after Set"}));
    ASSERT_TRUE(t.IsSucceeded());
    EXPECT_EQ(t.Result(), 30);
    // The wait drops its subscription as soon as it has its value.
    EXPECT_FALSE(p.HasObservers());
}

// A one-shot timer delivers its value and completes in the same call; the task the value resumes may end
// (and its frame go) before the completion arrives.
TEST_F(TaskTest, AStreamCompletingRightAfterTheValueThatEndedTheTaskIsHarmless) {
    bool done = false;
    // The closure must stay alive until the coroutine ends, because done is reached through it and
    // is not copied into the coroutine frame.
    auto waitOnce = [&]() -> Task<> {
        co_await FirstValue(Timer(0.1));
        done = true;
    };
    // Forget gives up the handle, yet the task runs on. Its name labels the error log entry if the
    // task fails.
    waitOnce().Forget("timer wait");
    clock.Frames(3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(errors.entries.empty());
}

TEST_F(TaskTest, AwaitingSomethingCompleteContinuesWithoutSuspending) {
    ObservableProperty<int> p(5);
    Task<int> t = WaitForPositive(p, log);
    EXPECT_TRUE(t.IsSucceeded());  // the property's current value resumed it during the call
    // co_await binds tighter than +, so this adds 1 to the result of t: 5 * 10 + 1 = 51. As t is
    // already done, outer finishes during its own call.
    auto outer = [&]() -> Task<int> { co_return co_await t + 1; };
    Task<int> o = outer();
    EXPECT_EQ(o.Result(), 51);
}

Task<> WaitForClick(const Command<>& c, std::vector<std::string>& log) {
    co_await FirstValue(c);
    log.push_back("clicked");
}

TEST_F(TaskTest, CommandExecutionResumesTheWaiterBeforeExecuteReturns) {
    Command<> c;
    Task<> t = WaitForClick(c, log);
    c.Execute();
    log.push_back("after Execute");
    // The wait was for one click and is over, so this click adds no second "clicked".
    c.Execute();
    EXPECT_EQ(log, (std::vector<std::string>{"clicked", "after Execute"}));
}

TEST_F(TaskTest, StreamThatCompletesWithoutAValueFailsTheWait) {
    Subject<int> s;
    auto body = [&]() -> Task<int> { co_return co_await FirstValue(s); };
    Task<int> t = body();
    // FirstValue can no longer deliver anything, so it throws into the coroutine. The body does
    // not catch it, the task fails, and Result rethrows the error.
    s.OnCompleted();
    EXPECT_EQ(t.Status(), TaskStatus::Failed);
    EXPECT_THROW((void)t.Result(), std::runtime_error);
}

TEST_F(TaskTest, SchedulerWaitsResumeInTheirSlots) {
    auto body = [&]() -> Task<> {
        log.push_back("start@" + std::to_string(clock.times.frame));
        co_await NextFrames(2);
        log.push_back("frames@" + std::to_string(clock.times.frame));
        co_await Delay(0.25);
        log.push_back("delay@" + std::to_string(clock.times.frame));
        // Even a zero delay gives up the rest of the frame: the task is resumed in frame 6, not in
        // frame 5.
        co_await Delay(0);
        log.push_back("zero@" + std::to_string(clock.times.frame));
        // Frame 6's EndOfFrame pass is still to come when the task asks, so the frame number stays
        // at 6.
        co_await EndOfFrame();
        log.push_back("end@" + std::to_string(clock.times.frame));
        // The fixed step comes before the other slots of a frame, so from the end of frame 6 the
        // next one belongs to frame 7.
        co_await NextFixedStep();
        log.push_back("fixed@" + std::to_string(clock.times.frame));
        int checks = 0;  // checked at once, then in frame 7's and frame 8's Routines passes
        co_await WaitUntil([&] { return ++checks == 3; });
        log.push_back("condition@" + std::to_string(clock.times.frame));
        // Zero frames and a condition that already holds do not suspend, so the last line is
        // logged in frame 8 as well.
        co_await NextFrames(0);
        co_await WaitUntil([] { return true; });
        log.push_back("no wait@" + std::to_string(clock.times.frame));
    };
    // Moves to frame 1 before the task starts. From there two frames lead to 3, and 0.25 s at
    // 0.125 s per frame to 5.
    clock.Frame();
    Task<> t = body();
    clock.Frames(12);
    EXPECT_TRUE(t.IsSucceeded());
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "frames@3", "delay@5", "zero@6", "end@6", "fixed@7",
                                             "condition@8", "no wait@8"}));
}

TEST_F(TaskTest, GameDelayAtTimeScaleZeroWaitsWhileUnscaledResumes) {
    clock.timeScale = 0;
    auto body = [&](bool unscaled) -> Task<> {
        if (unscaled)
            co_await DelayUnscaled(0.25);
        else
            co_await Delay(0.25);
        log.push_back(unscaled ? "unscaled" : "game");
    };
    Task<> a = body(false);
    Task<> b = body(true);
    // 1.25 s of unscaled time, far more than either delay. The game delay still waits because
    // scaled time has not moved at all.
    clock.Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled"}));
    EXPECT_FALSE(a.IsDone());
}

TEST_F(TaskTest, AwaitingAnotherTaskGetsItsValueOrItsError) {
    Command<int> c;
    auto inner = [&]() -> Task<int> {
        int v = co_await FirstValue(c);
        if (v < 0)
            throw std::invalid_argument("negative");
        co_return v;
    };
    auto outer = [&]() -> Task<std::string> {
        try {
            // The temporary task from inner() lives until the await is over, so no local is needed
            // to hold it.
            co_return std::to_string(co_await inner());
        } catch (const std::invalid_argument& e) {
            co_return std::string("caught ") + e.what();
        }
    };
    Task<std::string> ok = outer();
    c.Execute(4);
    EXPECT_EQ(ok.Result(), "4");
    Task<std::string> bad = outer();
    // The exception is thrown in inner and comes out of the co_await in outer, where the handler
    // turns it into a result. It does not reach Execute.
    c.Execute(-1);
    EXPECT_EQ(bad.Result(), "caught negative");
    EXPECT_TRUE(errors.entries.empty());  // the awaiting task observed the failure
}

TEST_F(TaskTest, UnobservedFailureIsReportedWithTheRoutineName) {
    Command<> c;
    auto failing = [&]() -> Task<> {
        co_await FirstValue(c);
        throw std::runtime_error("config missing");
    };
    failing().Forget("MData.OnEnable");
    EXPECT_TRUE(errors.entries.empty());
    // A plain subscriber's exception would reach the caller of Execute, but a resumed task keeps
    // its own, and a forgotten task reports it to the log.
    EXPECT_NO_THROW(c.Execute());  // the error ends that task only
    ASSERT_EQ(errors.entries.size(), 1u);
    EXPECT_EQ(errors.entries[0].first, "MData.OnEnable");
    EXPECT_EQ(errors.entries[0].second, "config missing");
}

TEST_F(TaskTest, SynchronousFailureIsReportedWhenForgottenOrWhenTheLastHandleGoes) {
    auto failing = []() -> Task<> {
        throw std::runtime_error("at once");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call directly instead of being stored in the task.
        co_return;
    };
    failing().Forget("Forgotten");
    { Task<> held = failing().Named("Dropped"); }
    Task<> observed = failing();
    // Attaching an error handler makes the failure observed, so the log stays at two entries.
    Disposable d = observed.OnCompleted([] {}, [](std::exception_ptr) {});
    ASSERT_EQ(errors.entries.size(), 2u);
    EXPECT_EQ(errors.entries[0].first, "Forgotten");
    EXPECT_EQ(errors.entries[1].first, "Dropped");
}

TEST_F(TaskTest, OnCompletedRunsOnSuccessAndItsHandleCancelsIt) {
    Command<> c;
    int completions = 0;
    Task<> a = WaitForClick(c, log);
    Task<> b = WaitForClick(c, log);
    Disposable da = a.OnCompleted([&] { ++completions; });
    Disposable db = b.OnCompleted([&] { completions += 100; });
    // Takes back the callback on b, though b itself still completes. Had it run, completions would
    // be 101.
    db.Dispose();
    c.Execute();
    EXPECT_EQ(completions, 1);
    Disposable late = a.OnCompleted([&] { ++completions; });  // already done: at once
    EXPECT_EQ(completions, 2);
}

TEST_F(TaskTest, CancellationEndsAWaitingTaskQuietly) {
    CancellationSource cts;
    auto body = [&]() -> Task<> {
        SubscriptionBag bag;  // a local of the frame: destroyed with it
        bag.Add(Disposable::FromAction([&] { log.push_back("frame destroyed"); }));
        // Due after 8 frames at 0.125 s. The 20 frames run after the cancellation go well past
        // that, so a timer left behind would show.
        co_await Delay(1);
        log.push_back("resumed");
    };
    Task<> t = body().CancelWith(cts.Token());
    bool completed = false;
    Disposable d = t.OnCompleted([&] { completed = true; }, [&](std::exception_ptr) { completed = true; });
    clock.Frame();
    // Destroys the waiting coroutine's frame before returning, so the bag in it disposes its
    // action and the log line is there at once. The pending timer goes too.
    cts.Cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"frame destroyed"}));
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_THROW(t.Result(), TaskCancelled);
    clock.Frames(20);
    // Cancellation counts neither as success nor as failure, so neither callback runs and nothing
    // is logged as an error.
    EXPECT_FALSE(completed);
    EXPECT_TRUE(errors.entries.empty());
    EXPECT_EQ(clock.scheduler.PendingCount(), 0u);
}

TEST_F(TaskTest, TokenCancelledAlreadyCancelsAtOnce) {
    CancellationSource cts;
    cts.Cancel();
    // The temporary command lives until the end of this statement. That is long enough, because
    // the cancelled token ends the wait within the same statement.
    Task<> t = WaitForClick(Command<>{}, log).CancelWith(cts.Token());
    EXPECT_TRUE(t.IsCancelled());
}

// An owner ending while its task waits: on a timer, on a stream, on another task.
TEST_F(TaskTest, OwnerDestructionDisposesTheWaitAndNeverResumes) {
    enum class WaitOn { Timer, Stream, Task };
    for (WaitOn kind : {WaitOn::Timer, WaitOn::Stream, WaitOn::Task}) {
        SCOPED_TRACE(static_cast<int>(kind));
        log.clear();
        Command<> c;
        auto owner = std::make_unique<Lifetime>();
        // Stands between body and the command in the third case, so the owner's end hits a task
        // that is waiting for another task.
        auto child = [&]() -> Task<> { co_await FirstValue(c); };
        auto body = [&]() -> Task<> {
            auto guard = std::make_shared<int>(1);  // a heap local: LeakSanitizer checks the frame is freed
            if (kind == WaitOn::Timer)
                co_await Delay(0.5);
            else if (kind == WaitOn::Stream)
                co_await FirstValue(c);
            else
                co_await child();
            log.push_back("resumed");
        };
        // Ties the task to the owner, while awaiting below has no owner of its own and learns of
        // the end through t alone.
        Task<> t = body().BindTo(owner->Ref());
        auto awaitIt = [&]() -> Task<> {
            co_await t;
            log.push_back("awaiting resumed");
        };
        Task<> awaiting = awaitIt();
        clock.Frame();
        owner.reset();
        EXPECT_TRUE(t.IsCancelled());
        EXPECT_TRUE(awaiting.IsCancelled());  // cancelled in turn
        // Fires what the stream and task cases were waiting for, and the 10 frames cover the 0.5 s
        // timer, which is due after 4. Anything still attached would write to the log.
        c.Execute();
        clock.Frames(10);
        EXPECT_TRUE(log.empty());
        // Restricts the check to the stream case, where the bound task itself had subscribed to
        // the command.
        EXPECT_FALSE(c.HasObservers() && kind == WaitOn::Stream);
        EXPECT_EQ(clock.scheduler.PendingCount(), 0u);
    }
    EXPECT_TRUE(errors.entries.empty());
}

TEST_F(TaskTest, BindingToAnEndedOwnerCancelsAtOnce) {
    Lifetime owner;
    owner.End();
    // Binding to an ended owner cancels during the call, as a cancelled token does, so the
    // temporary command is no longer needed once the statement ends.
    Task<> t = WaitForClick(Command<>{}, log).BindTo(owner.Ref());
    EXPECT_TRUE(t.IsCancelled());
}

TEST_F(TaskTest, OwnerEndedByTheTaskItselfStopsItAtItsNextWait) {
    Lifetime owner;
    Command<> c;
    auto body = [&]() -> Task<> {
        co_await FirstValue(c);
        owner.End();  // the task is running: it goes on until it waits
        log.push_back("ran on");
        // The cancellation held back since End takes effect here. A running coroutine cannot have
        // its frame destroyed under it, so waiting is the first point at which it can be stopped.
        co_await NextFrames(1);
        log.push_back("resumed");
    };
    Task<> t = body().BindTo(owner.Ref());
    c.Execute();
    clock.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"ran on"}));
    EXPECT_TRUE(t.IsCancelled());
}

// Does not use the fixture because the scheduler has to die before the test ends.
TEST(TaskScheduler, DestroyingTheSchedulerCancelsWaitingTasks) {
    std::vector<std::string> log;
    auto body = [&]() -> Task<> {
        co_await Delay(100);
        log.push_back("resumed");
    };
    // Optional, so that the handle can be declared outside the block and filled inside it, then
    // looked at after the scheduler is gone.
    std::optional<Task<>> t;
    {
        TestClock clock;
        Scheduler::CurrentScope scope(clock.scheduler);
        t = body();
    }
    EXPECT_TRUE(t->IsCancelled());
    EXPECT_TRUE(log.empty());
}

TEST_F(TaskTest, NextFramesLoopReusesTheSchedulerPool) {
    int frames = 0;
    auto body = [&]() -> Task<> {
        // Has no exit of its own; the task ends through its owner.
        for (;;) {
            co_await NextFrames(1);
            ++frames;
        }
    };
    // Declared after frames and body, so it is destroyed before the counter and the closure that
    // the coroutine uses.
    Lifetime owner;
    Task<> t = body().BindTo(owner.Ref());
    clock.Frames(50);
    EXPECT_EQ(frames, 50);
    // The entry left is the wait for frame 51. Waits that are over leave nothing behind, so the
    // count does not grow with the number of loops.
    EXPECT_EQ(clock.scheduler.PendingCount(), 1u);
}

}  // namespace
}  // namespace rx
