#pragma once
// A callback that must not outlive the engine object it works on: WeakCallback(this, &T::Method) or
// WeakCallback(this, [](T& self, args...) { ... }) keeps only a Handle<T> and does nothing once the object is
// destroyed, so tweens, streams and timers can hold it safely past the object's life.
#include <concepts>
#include <functional>
#include <utility>

#include "engine/core/EngineObject.h"

namespace engine {

template <class T, class F>
class WeakCallbackFn {
public:
    WeakCallbackFn(T* object, F fn) : _target(object), _fn(std::move(fn)) {}

    // Constrained, so callers that ask what it can be called with (stream subscriptions) get a true answer.
    template <class... Args>
    requires std::invocable<const F&, T&, Args...>
    void operator()(Args&&... args) const {
        if (T* live = _target.Get())
            std::invoke(_fn, *live, std::forward<Args>(args)...);
    }

private:
    Handle<T> _target;
    F _fn;
};

template <class T, class F>
WeakCallbackFn<T, F> WeakCallback(T* object, F fn) {
    return {object, std::move(fn)};
}

}  // namespace engine
