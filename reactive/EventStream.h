#pragma once
// Event streams: a push sequence of values that subscribers hear until they dispose their subscription or
// the stream completes. There is no error channel: an exception thrown by a subscriber ends that dispatch and
// propagates to whoever emitted (executed the command, set the property).
//
// EventStream<T> is what properties, commands, subjects and operator results all offer to subscribers.
// Observable<T> is a copyable handle to a stream; operators return one. A handle taken from a source
// (AsObservable) refers to the source weakly: once the source is gone it delivers nothing.
//
// A value-less stream carries rx::Unit; its subscribers and operator callbacks may take no argument.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "reactive/Disposable.h"
#include "reactive/Unit.h"

namespace rx {

class Scheduler;

template <typename T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;  // may be empty

    void Next(const T& value) const {
        if (onNext)
            onNext(value);
    }
    void Completed() const {
        if (onCompleted)
            onCompleted();
    }
};

template <typename T>
class Observable;

namespace detail {
// Calls `f(value)`, or `f()` when f takes nothing (value-less streams and callers that ignore the value).
template <typename F, typename T>
decltype(auto) InvokeWith(F& f, const T& value) {
    if constexpr (std::is_invocable_v<F&, const T&>)
        return f(value);
    else
        return f();
}

template <typename F, typename T>
using InvokeResult = std::decay_t<decltype(InvokeWith(std::declval<F&>(), std::declval<const T&>()))>;

template <typename T, typename F>
std::function<void(const T&)> ToOnNext(F&& f) {
    using Fn = std::decay_t<F>;
    static_assert(std::is_invocable_v<Fn&, const T&> || std::is_invocable_v<Fn&>,
                  "a subscriber takes the stream's value (or nothing)");
    if constexpr (std::is_invocable_v<Fn&, const T&>)
        return std::function<void(const T&)>(std::forward<F>(f));
    else
        return [fn = Fn(std::forward<F>(f))](const T&) mutable { fn(); };
}
}  // namespace detail

template <typename T>
class EventStream {
public:
    using ValueType = T;
    virtual ~EventStream() = default;

    // The primitive every other way of subscribing goes through.
    virtual Disposable SubscribeObserver(Observer<T> observer) const = 0;
    // A copyable handle to this stream that does not keep its source alive.
    virtual Observable<T> AsObservable() const = 0;

    template <typename OnNext>
    Disposable Subscribe(OnNext&& onNext) const {
        return SubscribeObserver({detail::ToOnNext<T>(std::forward<OnNext>(onNext)), {}});
    }
    template <typename OnNext, typename OnCompleted>
    Disposable Subscribe(OnNext&& onNext, OnCompleted&& onCompleted) const {
        return SubscribeObserver({detail::ToOnNext<T>(std::forward<OnNext>(onNext)),
                                  std::function<void()>(std::forward<OnCompleted>(onCompleted))});
    }

    // --- operators (reactive/Operators.h) ------------------------------------------------------------------
    // Values for which `predicate` holds.
    template <typename Predicate>
    Observable<T> Where(Predicate predicate) const;
    // `selector(value)` for every value.
    template <typename Selector>
    Observable<detail::InvokeResult<Selector, T>> Select(Selector selector) const;
    // All but the first `count` values.
    Observable<T> Skip(int count) const;
    // The first `count` values, then completion (at once for count <= 0).
    Observable<T> Take(int count) const;
    // The first value, then completion.
    Observable<T> First() const { return Take(1); }
    // Drops a value that follows the last passed one by less than `seconds` of unscaled time (so it keeps
    // working at time scale 0, e.g. for pause-menu buttons).
    Observable<T> ThrottleFirst(double seconds) const;
    Observable<T> ThrottleFirst(double seconds, Scheduler& scheduler) const;
    // Every value (and the completion) `seconds` later: of game time, or of unscaled time.
    Observable<T> Delay(double seconds) const;
    Observable<T> Delay(double seconds, Scheduler& scheduler) const;
    Observable<T> DelayUnscaled(double seconds) const;
    Observable<T> DelayUnscaled(double seconds, Scheduler& scheduler) const;
};

template <typename T>
class Observable final : public EventStream<T> {
public:
    using SubscribeFunction = std::function<Disposable(Observer<T>)>;

    // A stream that never delivers anything.
    Observable() = default;
    explicit Observable(SubscribeFunction subscribe)
        : _subscribe(std::make_shared<const SubscribeFunction>(std::move(subscribe))) {}

    Disposable SubscribeObserver(Observer<T> observer) const override {
        return _subscribe ? (*_subscribe)(std::move(observer)) : Disposable{};
    }
    Observable<T> AsObservable() const override { return *this; }

private:
    std::shared_ptr<const SubscribeFunction> _subscribe;
};

}  // namespace rx

#include "reactive/Operators.h"
