#pragma once
// A hot stream that its owner feeds: OnNext delivers to the current subscribers (snapshot dispatch, see
// detail/StreamCore.h), OnCompleted ends it for good. Subscribing after completion hears the completion at
// once. Destroying a subject ends its subscriptions silently.
#include <memory>

#include "reactive/EventStream.h"
#include "reactive/detail/StreamCore.h"

namespace rx {

namespace detail {
// The Observable handle of a hot source: subscribes through a weak reference to its core.
template <typename T, typename Core>
Observable<T> WeakHandle(const std::shared_ptr<Core>& core) {
    std::weak_ptr<Core> weak = core;
    return Observable<T>([weak](Observer<T> observer) -> Disposable {
        if (auto c = weak.lock())
            return c->Add(std::move(observer.onNext), std::move(observer.onCompleted));
        return {};
    });
}
}  // namespace detail

template <typename T>
class Subject : public EventStream<T> {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) { _core->Emit(value); }
    void OnCompleted() { _core->Complete(); }
    bool IsCompleted() const { return _core->IsCompleted(); }
    bool HasObservers() const { return _core->HasSubscribers(); }

    Disposable SubscribeObserver(Observer<T> observer) const override {
        return _core->Add(std::move(observer.onNext), std::move(observer.onCompleted));
    }
    Observable<T> AsObservable() const override { return detail::WeakHandle<T>(_core); }

private:
    std::shared_ptr<detail::StreamCore<T>> _core = std::make_shared<detail::StreamCore<T>>();
};

}  // namespace rx
