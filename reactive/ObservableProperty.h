#pragma once
// A value holder that announces its changes. Subscribing delivers the current value at once, then every
// change. Setting a value equal to the current one notifies nobody (types without == notify on every Set).
// Re-entrant sets are allowed: a subscriber that sets the property again starts a nested dispatch of the
// newer value, and the outer dispatch goes on delivering the value it began with.
//
// IReadOnlyProperty<T> is the view an owner publishes when consumers may read and subscribe but not set.
#include <concepts>
#include <memory>
#include <utility>

#include "reactive/EventStream.h"
#include "reactive/Subject.h"
#include "reactive/detail/StreamCore.h"

namespace rx {

template <typename T>
class IReadOnlyProperty : public EventStream<T> {
public:
    virtual const T& Value() const = 0;
};

template <typename T>
class ObservableProperty final : public IReadOnlyProperty<T> {
public:
    ObservableProperty() : ObservableProperty(T{}) {}
    explicit ObservableProperty(T initial) : _core(std::make_shared<Core>(std::move(initial))) {}
    ObservableProperty(const ObservableProperty&) = delete;
    ObservableProperty& operator=(const ObservableProperty&) = delete;

    const T& Value() const override { return _core->value; }

    void Set(T value) {
        if constexpr (std::equality_comparable<T>) {
            if (_core->value == value)
                return;
        }
        _core->value = std::move(value);
        Notify();
    }
    // Announces the current value even if it did not change.
    void SetAndForceNotify(T value) {
        _core->value = std::move(value);
        Notify();
    }

    const IReadOnlyProperty<T>& AsReadOnly() const { return *this; }
    bool HasObservers() const { return _core->HasSubscribers(); }

    Disposable SubscribeObserver(Observer<T> observer) const override {
        return Core::Subscribe(_core, observer);
    }
    Observable<T> AsObservable() const override {
        std::weak_ptr<Core> weak = _core;
        return Observable<T>([weak](Observer<T> observer) -> Disposable {
            if (auto c = weak.lock())
                return Core::Subscribe(c, observer);
            return {};
        });
    }

private:
    struct Core final : detail::StreamCore<T> {
        explicit Core(T v) : value(std::move(v)) {}
        T value;

        static Disposable Subscribe(const std::shared_ptr<Core>& core, Observer<T>& observer) {
            typename detail::StreamCore<T>::Node* node = nullptr;
            Disposable handle = core->Add(std::move(observer.onNext), std::move(observer.onCompleted), &node);
            if (node) {
                // A copy: the subscriber may set the property while it handles the value.
                const T current = core->value;
                try {
                    core->EmitTo(*node, current);
                } catch (...) {
                    handle.Dispose();  // a subscriber that failed its first value is not left half-attached
                    throw;
                }
            }
            return handle;
        }
    };

    void Notify() {
        // Dispatch a copy, so a nested Set cannot change what this dispatch delivers.
        const T current = _core->value;
        _core->Emit(current);
    }

    std::shared_ptr<Core> _core;
};

}  // namespace rx
