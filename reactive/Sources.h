#pragma once
// Streams driven by the frame scheduler. Each is cold: every subscription schedules its own callbacks, and
// disposing it cancels them. The forms without a Scheduler& take the current scheduler when called.
// Nothing fires in the frame (for fixed steps: the pass) in which it was subscribed.
//
//   EveryFrame      0, 1, 2, ... once per frame in Slot::Update
//   EveryFixedStep  0, 1, 2, ... once per fixed step in Slot::FixedBeforeSimulation
//   Timer           one Unit after `seconds` of game (or unscaled) time, then completion
//   Interval        0, 1, 2, ... every `period` seconds of game (or unscaled) time
//   NextFrame       one Unit in the next frame's Slot::Update, then completion
//   ObserveEveryValueChanged  the getter's value at once, then each frame (Slot::Update) in which it differs
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "reactive/EventStream.h"
#include "reactive/Scheduler.h"
#include "reactive/Unit.h"

namespace rx {

namespace detail {
// A cold stream whose subscription is one scheduler registration made by `start(scheduler, observer)`.
template <typename T, typename Start>
Observable<T> ScheduledSource(Scheduler& scheduler, Start start) {
    return Observable<T>(
        [scheduler = &scheduler, alive = scheduler.OwnerRef(), start](Observer<T> observer) -> Disposable {
            if (!alive.Alive())
                return {};
            return start(*scheduler, std::move(observer));
        });
}

inline Observable<std::int64_t> Counting(Scheduler& scheduler, Slot slot) {
    return ScheduledSource<std::int64_t>(scheduler, [slot](Scheduler& s, Observer<std::int64_t> observer) {
        return s.EveryDisposable(slot, [observer = std::move(observer), count = std::int64_t{0}]() mutable {
            observer.Next(count++);
        });
    });
}
}  // namespace detail

inline Observable<std::int64_t> EveryFrame(Scheduler& scheduler) {
    return detail::Counting(scheduler, Slot::Update);
}
inline Observable<std::int64_t> EveryFrame() {
    return EveryFrame(Scheduler::Current());
}

inline Observable<std::int64_t> EveryFixedStep(Scheduler& scheduler) {
    return detail::Counting(scheduler, Slot::FixedBeforeSimulation);
}
inline Observable<std::int64_t> EveryFixedStep() {
    return EveryFixedStep(Scheduler::Current());
}

inline Observable<Unit> Timer(double seconds, TimeDomain domain, Scheduler& scheduler) {
    return detail::ScheduledSource<Unit>(scheduler, [seconds, domain](Scheduler& s, Observer<Unit> observer) {
        return s.AfterDisposable(domain, seconds, [observer = std::move(observer)] {
            observer.Next(Unit{});
            observer.Completed();
        });
    });
}
inline Observable<Unit> Timer(double seconds, TimeDomain domain = TimeDomain::Game) {
    return Timer(seconds, domain, Scheduler::Current());
}

inline Observable<std::int64_t> Interval(double period, TimeDomain domain, Scheduler& scheduler) {
    return detail::ScheduledSource<std::int64_t>(
        scheduler, [period, domain](Scheduler& s, Observer<std::int64_t> observer) {
            return s.IntervalDisposable(domain, period,
                                        [observer = std::move(observer), count = std::int64_t{0}]() mutable {
                                            observer.Next(count++);
                                        });
        });
}
inline Observable<std::int64_t> Interval(double period, TimeDomain domain = TimeDomain::Game) {
    return Interval(period, domain, Scheduler::Current());
}

inline Observable<Unit> NextFrame(Scheduler& scheduler) {
    return detail::ScheduledSource<Unit>(scheduler, [](Scheduler& s, Observer<Unit> observer) {
        return s.NextFrameDisposable(Slot::Update, [observer = std::move(observer)] {
            observer.Next(Unit{});
            observer.Completed();
        });
    });
}
inline Observable<Unit> NextFrame() {
    return NextFrame(Scheduler::Current());
}

template <typename Getter>
auto ObserveEveryValueChanged(Getter getter, Scheduler& scheduler) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    return detail::ScheduledSource<T>(scheduler, [getter](Scheduler& s, Observer<T> observer) {
        Getter read =
            getter;  // the source's getter is shared by its subscriptions: each reads through a copy
        auto last = std::make_shared<T>(read());
        observer.Next(*last);
        return s.EveryDisposable(Slot::Update, [getter, last, observer = std::move(observer)]() mutable {
            T now = getter();
            if (now == *last)
                return;
            *last = now;
            observer.Next(now);
        });
    });
}
template <typename Getter>
auto ObserveEveryValueChanged(Getter getter) {
    return ObserveEveryValueChanged(std::move(getter), Scheduler::Current());
}

}  // namespace rx
