/*
 * Builds each operator as an Observable whose subscribe function wraps the downstream observer in
 * a new one and hands that to the source, so values pass through the wrappers from source to
 * subscriber. Where, Select, Skip and ThrottleFirst keep what they need inside the value callback,
 * pass completion straight on and return the source's own handle. Take and the delays need a
 * shared state object, because a stop can come from the subscriber, from the operator itself or in
 * the middle of subscribing. Attach ties that state to the upstream subscription and returns the
 * handle that stops it.
 */
#pragma once
// Operator implementations for EventStream (declared there). Every operator is cold: each subscription to
// its result subscribes to the source anew and keeps its own state. Disposing the result's subscription
// disposes the upstream subscription and any pending timers. Time-based operators resolve the current
// scheduler when the operator is applied unless one is given.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "reactive/EventStream.h"
#include "reactive/Scheduler.h"

namespace rx {

namespace detail {

// Shared by operators that can stop before their source does (Take, Delay): the upstream handle may
// arrive after the stop, when the source delivered synchronously during the subscription.
struct OperatorState {
    virtual ~OperatorState() = default;
    Disposable upstream;
    bool stopped = false;

    // Sets the flag before disposing, so a nested Stop returns at once and a callback still
    // running can see that the operator has ended.
    void Stop() {
        if (stopped)
            return;
        stopped = true;
        // Still an empty handle when the stop happens during the subscription; Attach then
        // disposes the real one.
        upstream.Dispose();
        OnStop();
    }

protected:
    virtual void OnStop() {}
};

// Subscribes `upstream` to the source and returns a handle that stops `state`. With Take(1) on a
// property, the current value arrives inside SubscribeObserver and stops the state before `handle`
// exists, so the flag is checked afterwards and the handle disposed here.
template <typename State, typename In>
Disposable Attach(const std::shared_ptr<State>& state, const EventStream<In>& source, Observer<In> upstream) {
    Disposable handle = source.SubscribeObserver(std::move(upstream));
    if (state->stopped)
        handle.Dispose();
    else
        state->upstream = handle;
    // Weak: the upstream callbacks own the state; the handle only stops it.
    std::weak_ptr<State> weak = state;
    return Disposable::FromAction([weak] {
        if (auto s = weak.lock())
            s->Stop();
    });
}

template <typename T>
struct DelayState final : OperatorState {
    Observer<T> down;
    Scheduler* scheduler = nullptr;
    // Checked before each use of the raw `scheduler` pointer, which does not keep the scheduler
    // alive.
    LifetimeRef schedulerAlive;
    TimeDomain domain = TimeDomain::Game;
    double seconds = 0;
    std::uint64_t nextId = 1;
    // Timers not yet fired, keyed by id so that each can remove its own entry.
    std::vector<std::pair<std::uint64_t, Disposable>> pending;

    // Starts one timer that calls `deliver` with this state after `seconds`. `self` must point to
    // this object: the timer holds it, which keeps the state alive until the timer has fired or is
    // dropped. Once the operator has stopped or the scheduler's owner has ended, the call is
    // ignored, and that includes a completion.
    template <typename Deliver>
    void Schedule(std::shared_ptr<DelayState> self, Deliver deliver) {
        if (stopped || !schedulerAlive.Alive())
            return;
        const std::uint64_t id = nextId++;
        Disposable timer = scheduler->AfterDisposable(
            domain, seconds, [self = std::move(self), id, deliver = std::move(deliver)]() mutable {
                // Removes the entry before delivering, so a Stop from within the subscriber does
                // not dispose the timer that is running.
                std::erase_if(self->pending, [id](const auto& p) { return p.first == id; });
                if (!self->stopped)
                    deliver(*self);
            });
        pending.emplace_back(id, std::move(timer));
    }

protected:
    void OnStop() override {
        // Takes the list out first, so the loop does not depend on `pending` while timers and
        // their captures are released.
        auto timers = std::move(pending);
        pending.clear();
        for (auto& [id, timer] : timers)
            timer.Dispose();
    }
};

template <typename T>
Observable<T> DelayOn(Observable<T> source, double seconds, Scheduler& scheduler, TimeDomain domain) {
    // The result may outlive the scheduler, so it carries the owner's lifetime next to the
    // pointer.
    return Observable<T>([source = std::move(source), seconds, scheduler = &scheduler,
                          alive = scheduler.OwnerRef(), domain](Observer<T> down) {
        auto state = std::make_shared<DelayState<T>>();
        state->down = std::move(down);
        state->scheduler = scheduler;
        state->schedulerAlive = alive;
        state->domain = domain;
        state->seconds = seconds;
        // The upstream callbacks own the state (until the source ends or the subscription is disposed), and
        // so do pending timers: a delayed value still arrives after the source has completed.
        return Attach(state, source,
                      {[state](const T& value) {
                           // Captures a copy, since the reference is not guaranteed to last beyond
                           // the source's dispatch.
                           state->Schedule(state, [value](DelayState<T>& st) { st.down.Next(value); });
                       },
                       [state] {
                           // Completion waits as long as a value does: with a delay of 0.5, a
                           // source completing at 2.0 is reported once the clock reaches 2.5.
                           state->Schedule(state, [](DelayState<T>& st) {
                               // Set before notifying, so any timer firing later delivers nothing
                               // after the completion.
                               st.stopped = true;
                               st.down.Completed();
                           });
                       }});
    });
}

}  // namespace detail

template <typename T>
template <typename Predicate>
Observable<T> EventStream<T>::Where(Predicate predicate) const {
    // Captures a handle rather than `this`, because in a chain such as Where(...).Select(...) the
    // stream operated on is a temporary. The predicate must be copyable: every subscription takes
    // its own copy.
    return Observable<T>([source = AsObservable(), predicate = std::move(predicate)](Observer<T> down) {
        // Copied before `down` is moved into the value callback, which is initialised first;
        // reading it afterwards would find a moved-from observer.
        auto onCompleted = down.onCompleted;
        return source.SubscribeObserver({[predicate, down = std::move(down)](const T& value) mutable {
                                             if (detail::InvokeWith(predicate, value))
                                                 down.Next(value);
                                         },
                                         std::move(onCompleted)});
    });
}

template <typename T>
template <typename Selector>
Observable<detail::InvokeResult<Selector, T>> EventStream<T>::Select(Selector selector) const {
    using U = detail::InvokeResult<Selector, T>;
    static_assert(!std::is_void_v<U>, "Select needs a selector that returns a value");
    return Observable<U>([source = AsObservable(), selector = std::move(selector)](Observer<U> down) {
        auto onCompleted = down.onCompleted;
        // The selector's result is passed by reference for the length of the downstream call, so a
        // subscriber that needs it longer must copy it.
        return source.SubscribeObserver({[selector, down = std::move(down)](const T& value) mutable {
                                             down.Next(detail::InvokeWith(selector, value));
                                         },
                                         std::move(onCompleted)});
    });
}

template <typename T>
Observable<T> EventStream<T>::Skip(int count) const {
    return Observable<T>([source = AsObservable(), count](Observer<T> down) {
        auto onCompleted = down.onCompleted;
        // The counter lives in the callback, so each subscription skips its own values. Skip(2) on
        // a, b, c takes `remaining` from 2 to 1 to 0 and passes c; a zero or negative count passes
        // everything. A property's current value counts as the first one.
        return source.SubscribeObserver({[remaining = count, down = std::move(down)](const T& value) mutable {
                                             if (remaining > 0) {
                                                 --remaining;
                                                 return;
                                             }
                                             down.Next(value);
                                         },
                                         std::move(onCompleted)});
    });
}

template <typename T>
Observable<T> EventStream<T>::Take(int count) const {
    struct TakeState final : detail::OperatorState {
        Observer<T> down;
        int remaining = 0;
    };
    return Observable<T>([source = AsObservable(), count](Observer<T> down) -> Disposable {
        // Completes without ever subscribing to the source; the returned empty handle already
        // counts as disposed.
        if (count <= 0) {
            down.Completed();
            return {};
        }
        auto state = std::make_shared<TakeState>();
        state->down = std::move(down);
        state->remaining = count;
        return detail::Attach(state, source,
                              {[state](const T& value) {
                                   // A dispatch already under way may still reach this callback
                                   // after the stop.
                                   if (state->stopped)
                                       return;
                                   // Counts before delivering, so a subscriber that makes the
                                   // source emit again cannot get more than `count` values. With
                                   // Take(2), the first value leaves 1 and passes here; the second
                                   // leaves 0 and goes on to stop and complete.
                                   if (--state->remaining > 0) {
                                       state->down.Next(value);
                                       return;
                                   }
                                   // Stop first: what the last value's subscriber does must not feed us more.
                                   state->Stop();
                                   state->down.Next(value);
                                   state->down.Completed();
                               },
                               [state] {
                                   // Ignores a source that completes after the last value, so
                                   // downstream hears completion once.
                                   if (state->stopped)
                                       return;
                                   state->Stop();
                                   state->down.Completed();
                               }});
    });
}

template <typename T>
Observable<T> EventStream<T>::ThrottleFirst(double seconds) const {
    return ThrottleFirst(seconds, Scheduler::Current());
}

template <typename T>
Observable<T> EventStream<T>::ThrottleFirst(double seconds, Scheduler& scheduler) const {
    return Observable<T>([source = AsObservable(), seconds, scheduler = &scheduler,
                          alive = scheduler.OwnerRef()](Observer<T> down) {
        auto onCompleted = down.onCompleted;
        return source.SubscribeObserver({[seconds, scheduler, alive, down = std::move(down),
                                          passedAny = false, lastPassed = 0.0](const T& value) mutable {
                                             // With the scheduler's owner gone there is no clock
                                             // to read, so values are dropped; completion still
                                             // passes.
                                             if (!alive.Alive())
                                                 return;
                                             const double now = scheduler->Times().unscaledTime;
                                             // With 0.5 seconds, values at 1.0, 1.25 and 1.5 pass,
                                             // drop and pass: 0.25 is below the limit, 0.5 is not.
                                             // A dropped value does not extend the wait, and
                                             // `passedAny` lets the first value through whatever
                                             // the clock reads.
                                             if (passedAny && now - lastPassed < seconds)
                                                 return;
                                             passedAny = true;
                                             // Recorded before delivery, so a value emitted from
                                             // within the subscriber is measured against this one.
                                             lastPassed = now;
                                             down.Next(value);
                                         },
                                         std::move(onCompleted)});
    });
}

template <typename T>
Observable<T> EventStream<T>::Delay(double seconds) const {
    return Delay(seconds, Scheduler::Current());
}

template <typename T>
Observable<T> EventStream<T>::Delay(double seconds, Scheduler& scheduler) const {
    return detail::DelayOn(AsObservable(), seconds, scheduler, TimeDomain::Game);
}

template <typename T>
Observable<T> EventStream<T>::DelayUnscaled(double seconds) const {
    return DelayUnscaled(seconds, Scheduler::Current());
}

template <typename T>
Observable<T> EventStream<T>::DelayUnscaled(double seconds, Scheduler& scheduler) const {
    // Shares DelayOn with Delay, so stopping, completion and timer ownership work alike; only the
    // clock differs.
    return detail::DelayOn(AsObservable(), seconds, scheduler, TimeDomain::Unscaled);
}

}  // namespace rx
