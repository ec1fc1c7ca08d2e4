/*
 * Checks what subscribers hear through chains of stream operators and from time-driven sources,
 * and when their subscriptions end. A test builds a stream, subscribes callbacks that record into
 * locals, then pushes values or steps a TestClock by hand and compares the record. Time moves when
 * the test calls Frame or Frames, so whether a value is pushed before or after such a call decides
 * when it comes due. The tests that expect exact frame numbers use a step of 0.125 s, which binary
 * floating point holds exactly, so 0.25 s is two frames with no rounding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"
#include "reactive/Sources.h"
#include "reactive/Subject.h"
#include "reactive/TestClock.h"

namespace rx {
namespace {

using test::TestClock;

TEST(Operators, WhereSelectSkipTakeCompose) {
    Subject<int> s;
    std::vector<std::string> seen;
    bool completed = false;
    // Of 0..9 the even values pass as "#0", "#2", "#4" and so on. Skip drops "#0", and Take
    // completes on its second value, "#4", so "#6" and "#8" are not heard.
    s.Where([](int v) { return v % 2 == 0; })
        .Select([](int v) { return "#" + std::to_string(v); })
        .Skip(1)
        .Take(2)
        .Subscribe([&](const std::string& v) { seen.push_back(v); }, [&] { completed = true; });
    for (int i = 0; i < 10; ++i)
        s.OnNext(i);
    EXPECT_EQ(seen, (std::vector<std::string>{"#2", "#4"}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(s.HasObservers());  // Take unsubscribed from its source
}

TEST(Operators, TakeCases) {
    struct Case {
        int take;
        std::vector<int> expected;
        // True for a count of 0 alone: there is no value to wait for, so Take completes inside
        // Subscribe.
        bool completedAtSubscribe;
    };
    const Case cases[] = {{0, {}, true}, {1, {1}, false}, {3, {1, 2, 3}, false}, {9, {1, 2, 3, 4}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.take);
        Subject<int> s;
        std::vector<int> seen;
        bool completed = false;
        // The returned handle is dropped on purpose; the subscription stays active without it.
        // Completion is compared before the first value is pushed, so the take-9 case, which gets
        // just 4 values, is judged by what it collected.
        s.Take(c.take).Subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
        EXPECT_EQ(completed, c.completedAtSubscribe);
        for (int i = 1; i <= 4; ++i)
            s.OnNext(i);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(Operators, FirstOfAPropertyTakesTheReplayedValueDuringSubscribe) {
    ObservableProperty<int> p(4);
    std::vector<int> seen;
    bool completed = false;
    // The property replays 4 inside Subscribe, so First completes before d has even been assigned.
    // Set(5) then finds nobody listening.
    Disposable d = p.First().Subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
    p.Set(5);
    EXPECT_EQ(seen, (std::vector<int>{4}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(p.HasObservers());
}

TEST(Operators, DisposingAnOperatorSubscriptionUnsubscribesTheSource) {
    Command<int> c;
    int heard = 0;
    Disposable d =
        c.Select([](int v) { return v * 2; }).Where([](int v) { return v > 0; }).Subscribe([&] { ++heard; });
    // 1 becomes 2 in Select, passes Where and counts once. The second Dispose must do nothing, and
    // the next Execute must not get through the chain.
    c.Execute(1);
    d.Dispose();
    d.Dispose();
    c.Execute(1);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(c.HasObservers());
}

TEST(Operators, ThrottleFirstUsesUnscaledTimeSoItWorksAtTimeScaleZero) {
    TestClock clock(0.125);
    // Game time stands still from here on; a throttle measuring it would let the first click
    // through and then block for good.
    clock.timeScale = 0;
    Command<> click;
    std::vector<std::int64_t> passed;
    click.ThrottleFirst(0.5, clock.scheduler).Subscribe([&] { passed.push_back(clock.times.frame); });
    // Clicks in frames 1..8; unscaled time advances 0.125 s per frame while game time stands still.
    for (int frame = 1; frame <= 8; ++frame) {
        clock.Frame();
        click.Execute();
        click.Execute();  // a second click in the same frame is always dropped
    }
    // The window counts from the click that passed and its end is inclusive: frame 5 is 4 * 0.125
    // = 0.5 s after frame 1, so that click passes, while frame 9 would be the next.
    EXPECT_EQ(passed, (std::vector<std::int64_t>{1, 5}));  // 4 frames = exactly 0.5 s passes
}

TEST(Operators, DelayOnGameTimeAndUnscaledTime) {
    struct Case {
        const char* name;
        bool unscaled;
        double timeScale;
        std::vector<std::int64_t> expectedFrames;
    };
    const Case cases[] = {
        {"game time", false, 1, {3, 4}},
        {"game time at scale 0 never delivers", false, 0, {}},
        {"unscaled at scale 0", true, 0, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock(0.125);
        clock.timeScale = c.timeScale;
        Subject<int> s;
        std::vector<std::int64_t> frames;
        bool completed = false;
        // Both branches give the same observable type, so one subscription below serves both
        // clocks.
        auto delayed = c.unscaled ? s.DelayUnscaled(0.25, clock.scheduler) : s.Delay(0.25, clock.scheduler);
        delayed.Subscribe([&] { frames.push_back(clock.times.frame); }, [&] { completed = true; });
        clock.Frame();
        s.OnNext(1);  // frame 1: due after frame 3's clock
        clock.Frame();
        // Sent one frame later than the first value, so it is due one frame later: 2 + 0.25 /
        // 0.125 = frame 4.
        s.OnNext(2);
        s.OnCompleted();
        clock.Frames(6);
        EXPECT_EQ(frames, c.expectedFrames);
        // Completion is delayed behind the values. With game time frozen neither arrives, even
        // though the source completed in frame 2.
        EXPECT_EQ(completed, !c.expectedFrames.empty());
    }
}

TEST(Operators, DisposingADelayCancelsPendingValues) {
    TestClock clock;
    Subject<int> s;
    int heard = 0;
    Disposable d = s.Delay(0.1, clock.scheduler).Subscribe([&] { ++heard; });
    s.OnNext(1);
    d.Dispose();
    clock.Frames(3);
    EXPECT_EQ(heard, 0);
    // The pending timer must be gone from the scheduler, not merely muted when it fires.
    EXPECT_EQ(clock.scheduler.PendingCount(), 0u);
}

TEST(Operators, TimeOperatorsUseTheCurrentScheduler) {
    TestClock clock;
    // Stands in for the scheduler argument that Delay(0) leaves out below. Without a current
    // scheduler the operator would have no clock.
    Scheduler::CurrentScope scope(clock.scheduler);
    Subject<int> s;
    int heard = 0;
    s.Delay(0).Subscribe([&] { ++heard; });
    s.OnNext(1);
    // A zero delay still waits for a later pass and does not deliver inside OnNext.
    EXPECT_EQ(heard, 0);
    clock.Frame();
    EXPECT_EQ(heard, 1);
}

TEST(Sources, EveryFrameAndEveryFixedStepStartTheNextPass) {
    TestClock clock;
    std::vector<std::int64_t> frames, steps;
    Disposable a = EveryFrame(clock.scheduler).Subscribe([&](std::int64_t n) { frames.push_back(n); });
    Disposable b = EveryFixedStep(clock.scheduler).Subscribe([&](std::int64_t n) { steps.push_back(n); });
    clock.Frames(3);
    // Ends one source before the fourth frame, so frames stops at 2 while steps goes on to 3. Both
    // count from 0 at their first pass after subscribing.
    a.Dispose();
    clock.Frame();
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(steps, (std::vector<std::int64_t>{0, 1, 2, 3}));
}

TEST(Sources, TimerIntervalAndNextFrame) {
    TestClock clock(0.125);
    std::vector<std::string> log;
    // Builds callbacks that log a label with the current frame. The pointer is captured by value
    // because the parameter is gone when the callback runs; log and clock are read by reference at
    // that time.
    auto at = [&](const char* what) {
        return [&log, &clock, what] { log.push_back(std::string(what) + std::to_string(clock.times.frame)); };
    };
    Timer(0.25, TimeDomain::Game, clock.scheduler).Subscribe(at("timer@"), at("timer done@"));
    // Ticks fall at 0.25 s and 0.5 s, which are frames 2 and 4. Take(2) then ends the interval, so
    // frame 5 adds nothing.
    Interval(0.25, TimeDomain::Unscaled, clock.scheduler).Take(2).Subscribe(at("tick@"));
    NextFrame(clock.scheduler).Subscribe(at("next@"), at("next done@"));
    clock.Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"next@1", "next done@1", "timer@2", "timer done@2", "tick@2",
                                             "tick@4"}));
}

TEST(Sources, ObserveEveryValueChangedEmitsAtOnceThenOnChange) {
    TestClock clock;
    int value = 1;
    std::vector<int> seen;
    // The getter is polled once per frame and compared with the last value seen. 1 is emitted on
    // subscribing, 2 in the second frame, and the detour over 3 leaves no trace.
    Disposable d = ObserveEveryValueChanged([&] { return value; }, clock.scheduler).Subscribe([&](int v) {
        seen.push_back(v);
    });
    clock.Frame();
    value = 2;
    clock.Frames(2);
    value = 3;
    value = 2;  // a change undone within the frame is not seen
    clock.Frame();
    d.Dispose();
    value = 5;
    clock.Frame();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Sources, SubscriptionOutlivingTheSchedulerIsHarmless) {
    Disposable d;
    // Kept on the heap outside the inner block so that the stream, like the handle d, survives the
    // scheduler it was made from.
    auto stream = std::make_unique<Observable<std::int64_t>>();
    {
        TestClock clock;
        *stream = EveryFrame(clock.scheduler);
        d = stream->Subscribe([] {});
    }
    d.Dispose();
    // Subscribing to a source whose scheduler is gone gives back a handle that is already
    // disposed, instead of touching the dead scheduler.
    EXPECT_TRUE(stream->Subscribe([] {}).IsDisposed());
}

}  // namespace
}  // namespace rx
