/*
 * Covers the delivery rules of hot streams (properties, commands and subjects) and the lifetime of
 * the subscriptions to them. Delivery is synchronous: Set, Execute or OnNext calls the subscribers
 * before returning, which is why subscribers can re-enter, unsubscribe, throw or destroy the
 * source in the middle of a dispatch. Rules shared by the three kinds run through one table of
 * emitters, while replay, completion and bags have tests of their own. Many tests drop the handle
 * from Subscribe, which leaves the subscription in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"
#include "reactive/Subject.h"
#include "reactive/SubscriptionBag.h"

namespace rx {
namespace {

TEST(ObservableProperty, SubscribeReplaysTheCurrentValueThenEveryChange) {
    ObservableProperty<int> money(5);
    std::vector<int> seen;
    money.Subscribe([&](int v) { seen.push_back(v); });
    money.Set(7);
    money.Set(7);  // equal: nobody hears it
    money.Set(9);
    // Skips the equality check, so 9 is heard a second time although the value did not change.
    money.SetAndForceNotify(9);
    EXPECT_EQ(seen, (std::vector<int>{5, 7, 9, 9}));
    EXPECT_EQ(money.Value(), 9);
}

TEST(ObservableProperty, ReadOnlyViewSubscribesAndReads) {
    ObservableProperty<std::string> name("a");
    // A reference to the same property and not a copy, so values set through name show up here. It
    // must not be used after name is gone.
    const IReadOnlyProperty<std::string>& view = name.AsReadOnly();
    std::string last;
    view.Subscribe([&](const std::string& v) { last = v; });
    name.Set("b");
    EXPECT_EQ(view.Value(), "b");
    EXPECT_EQ(last, "b");
}

TEST(ObservableProperty, NestedSetDeliversBothValuesInOrderOfDispatch) {
    ObservableProperty<int> p(0);
    std::vector<int> first, second;
    // On 1 this subscriber sets 2 before the second one has heard 1. The nested dispatch delivers
    // 2 to both, then the outer one resumes and gives 1 to the second. The last value a subscriber
    // heard can thus be older than Value(), so code that needs the latest should read the
    // property.
    p.Subscribe([&](int v) {
        first.push_back(v);
        if (v == 1)
            p.Set(2);
    });
    p.Subscribe([&](int v) { second.push_back(v); });
    p.Set(1);
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(second,
              (std::vector<int>{0, 2, 1}));  // the outer dispatch still delivers the value it began with
    EXPECT_EQ(p.Value(), 2);
}

TEST(ObservableProperty, SubscriberThrowingOnTheReplayIsNotLeftSubscribed) {
    ObservableProperty<int> p(1);
    int calls = 0;
    // The exception leaves Subscribe before a handle is returned, so the caller could not remove
    // the subscription. The property must do so itself, or Set(2) would call the subscriber again.
    EXPECT_THROW(p.Subscribe([&](int) {
        ++calls;
        throw std::runtime_error("x");
    }),
                 std::runtime_error);
    p.Set(2);
    EXPECT_EQ(calls, 1);
}

// The dispatch rules hold for every hot stream; each case runs against a command, a subject and a property.
struct Emitter {
    const char* name;
    std::function<std::unique_ptr<EventStream<int>>()> make;
    // Downcasts without a check to the type that make in the same row creates, so the two must be
    // changed together.
    std::function<void(EventStream<int>&, int)> emit;
    int replayed;  // values a new subscriber hears at once
};

// The property starts at -1 so that the tests' first emitted value, 1, is a real change and a
// replayed value can be told apart from an emitted one.
std::vector<Emitter> Emitters() {
    return {
        {"Command", [] { return std::make_unique<Command<int>>(); },
         [](EventStream<int>& s, int v) { static_cast<Command<int>&>(s).Execute(v); }, 0},
        {"Subject", [] { return std::make_unique<Subject<int>>(); },
         [](EventStream<int>& s, int v) { static_cast<Subject<int>&>(s).OnNext(v); }, 0},
        {"Property", [] { return std::make_unique<ObservableProperty<int>>(-1); },
         [](EventStream<int>& s, int v) { static_cast<ObservableProperty<int>&>(s).Set(v); }, 1},
    };
}

TEST(Dispatch, SubscriberAddedDuringADispatchFirstHearsTheNextValue) {
    for (const Emitter& e : Emitters()) {
        SCOPED_TRACE(e.name);
        auto stream = e.make();
        std::vector<int> late;
        bool added = false;
        stream->Subscribe([&](int v) {
            // The flag keeps the subscriber from adding another one if 1 comes round again.
            if (v == 1 && !added) {
                added = true;
                stream->Subscribe([&](int w) { late.push_back(w); });
            }
        });
        e.emit(*stream, 1);
        e.emit(*stream, 2);
        // The property already holds 1 when the newcomer subscribes, so it hears 1 by replay and 2
        // by dispatch. It must not get 1 twice, once from the replay and once from the running
        // dispatch.
        if (e.replayed)
            EXPECT_EQ(late, (std::vector<int>{1, 2}));  // a property replays its value to the newcomer only
        else
            EXPECT_EQ(late, (std::vector<int>{2}));
    }
}

TEST(Dispatch, SubscriberDisposedDuringADispatchIsNotCalledAfterwards) {
    for (const Emitter& e : Emitters()) {
        SCOPED_TRACE(e.name);
        auto stream = e.make();
        std::vector<std::string> log;
        // Declared before the first subscription, whose callback disposes it. With a property the
        // replay runs that callback while this handle is still empty, and disposing an empty
        // handle does nothing.
        Disposable second;
        stream->Subscribe([&](int v) {
            log.push_back("first " + std::to_string(v));
            second.Dispose();
        });
        second = stream->Subscribe([&](int v) { log.push_back("second " + std::to_string(v)); });
        // Drops the lines a property's replay has written, so the three kinds share one
        // expectation.
        log.clear();
        e.emit(*stream, 1);
        e.emit(*stream, 2);
        EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2"}));
    }
}

TEST(Dispatch, SubscriberMayDisposeItselfWhileRunning) {
    for (const Emitter& e : Emitters()) {
        SCOPED_TRACE(e.name);
        auto stream = e.make();
        // Shared with the callback so that it can reach its own handle. The callback thus keeps
        // alive the handle of the subscription that holds it, a cycle that Dispose breaks.
        auto handle = std::make_shared<Disposable>();
        int calls = 0;
        *handle = stream->Subscribe([handle, &calls](int v) {
            // A property replays -1 while Subscribe is still running, before the handle has been
            // assigned, so there is nothing to dispose yet.
            if (v < 0)
                return;
            ++calls;
            handle->Dispose();  // destroys this very lambda's captures once it returns
        });
        e.emit(*stream, 1);
        e.emit(*stream, 2);
        EXPECT_EQ(calls, 1);
    }
}

TEST(Dispatch, ExceptionEndsTheDispatchAndReachesTheEmitter) {
    for (const Emitter& e : Emitters()) {
        SCOPED_TRACE(e.name);
        auto stream = e.make();
        std::vector<int> after;
        stream->Subscribe([](int v) {
            if (v == 1)
                throw std::runtime_error("bad");
        });
        stream->Subscribe([&](int v) { after.push_back(v); });
        after.clear();
        // Unlike scheduled callbacks, which have their errors logged, a throwing subscriber stops
        // the dispatch. The second subscriber misses 1 and the emitter gets the exception.
        EXPECT_THROW(e.emit(*stream, 1), std::runtime_error);
        e.emit(*stream, 2);  // the stream stays usable
        EXPECT_EQ(after, (std::vector<int>{2}));
    }
}

TEST(Dispatch, DeliversInSubscriptionOrder) {
    Command<> clicked;
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        clicked.Subscribe([&order, i] { order.push_back(i); });
    clicked.Execute();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(Dispatch, DestroyingTheSourceFromItsOwnSubscriberIsSafe) {
    auto subject = std::make_unique<Subject<int>>();
    int later = 0;
    // Destroys the subject while its own OnNext is still on the call stack, so the dispatch must
    // not touch the subject's members after a callback returns.
    subject->Subscribe([&](int) { subject.reset(); });
    subject->Subscribe([&](int) { ++later; });
    subject->OnNext(1);
    EXPECT_EQ(subject, nullptr);
    EXPECT_EQ(later, 1);  // the snapshot taken at the start still runs
}

TEST(Subject, CompletionEndsItAndLateSubscribersHearItAtOnce) {
    Subject<int> s;
    std::vector<std::string> log;
    s.Subscribe([&](int v) { log.push_back(std::to_string(v)); }, [&] { log.push_back("done"); });
    s.OnNext(1);
    s.OnCompleted();
    // Values and a second completion after the first are ignored, so the log gets neither "2" nor
    // another "done".
    s.OnNext(2);
    s.OnCompleted();
    // The completion callback runs inside Subscribe and the returned handle is already disposed,
    // as nothing more can come.
    Disposable late =
        s.Subscribe([&](int) { log.push_back("late value"); }, [&] { log.push_back("late done"); });
    EXPECT_EQ(log, (std::vector<std::string>{"1", "done", "late done"}));
    EXPECT_TRUE(late.IsDisposed());
    EXPECT_FALSE(s.HasObservers());
}

TEST(Subject, HandleFromAsObservableDeliversNothingOnceTheSourceIsGone) {
    Observable<int> handle;
    Disposable sub;
    int heard = 0;
    {
        Subject<int> s;
        // The handle does not keep the subject alive. Once the block ends, new subscriptions come
        // back disposed and the old one can still be disposed.
        handle = s.AsObservable();
        sub = handle.Subscribe([&](int) { ++heard; });
        s.OnNext(1);
    }
    EXPECT_TRUE(handle.Subscribe([&](int) { ++heard; }).IsDisposed());
    sub.Dispose();
    EXPECT_EQ(heard, 1);
}

TEST(SubscriptionBag, ClearDisposesAndStaysUsableDisposeIsForGood) {
    Command<> c;
    int heard = 0;
    SubscriptionBag bag;
    bag.Add(c.Subscribe([&] { ++heard; }));
    bag += c.Subscribe([&] { ++heard; });
    c.Execute();
    // Ends both subscriptions but leaves the bag open, so the one added next is live and brings
    // heard from 2 to 3.
    bag.Clear();
    c.Execute();
    EXPECT_EQ(heard, 2);
    bag.Add(c.Subscribe([&] { ++heard; }));
    c.Execute();
    EXPECT_EQ(heard, 3);
    bag.Dispose();
    bag.Dispose();
    Disposable late = c.Subscribe([&] { ++heard; });
    // A disposed bag disposes whatever is added to it, at once. Code that subscribes late, after
    // its owner has shut down, therefore leaves no live subscription behind.
    bag.Add(late);
    EXPECT_TRUE(late.IsDisposed());
    c.Execute();
    EXPECT_EQ(heard, 3);
}

TEST(SubscriptionBag, DestructionDisposesAndDoubleDisposalIsHarmless) {
    Command<> c;
    int heard = 0;
    Disposable kept;
    {
        SubscriptionBag bag;
        kept = c.Subscribe([&] { ++heard; });
        bag.Add(kept);
        kept.Dispose();  // disposed while in the bag
    }
    // The third disposal of the same subscription, after the direct one and the one by the bag's
    // destructor.
    kept.Dispose();
    c.Execute();
    EXPECT_EQ(heard, 0);
}

// A handle is not a scope guard. A subscription that should end with a block or an object has to
// go into a SubscriptionBag or be disposed by hand.
TEST(Disposable, DroppingAHandleDoesNotDispose) {
    Command<> c;
    int heard = 0;
    {
        (void)c.Subscribe([&] { ++heard; });
    }
    c.Execute();
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace rx
