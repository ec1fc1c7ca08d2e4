#pragma once
// A command: consumers execute it, subscribers hear each execution in subscription order. No replay: a
// subscriber hears only executions after it subscribed. Command<> carries no value (rx::Unit underneath);
// its subscribers may take no argument.
#include <memory>

#include "reactive/EventStream.h"
#include "reactive/Subject.h"
#include "reactive/Unit.h"
#include "reactive/detail/StreamCore.h"

namespace rx {

template <typename T = Unit>
class Command : public EventStream<T> {
public:
    Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    void Execute(const T& value) { _core->Emit(value); }
    void Execute() requires std::is_same_v<T, Unit> { _core->Emit(Unit{}); }
    bool HasObservers() const { return _core->HasSubscribers(); }

    Disposable SubscribeObserver(Observer<T> observer) const override {
        return _core->Add(std::move(observer.onNext), std::move(observer.onCompleted));
    }
    Observable<T> AsObservable() const override { return detail::WeakHandle<T>(_core); }

private:
    std::shared_ptr<detail::StreamCore<T>> _core = std::make_shared<detail::StreamCore<T>>();
};

}  // namespace rx
