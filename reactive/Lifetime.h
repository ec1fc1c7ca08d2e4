#pragma once
// An owner's lifetime, observable from outside. The owner (a component, a runtime) holds a Lifetime and ends
// it when it dies; anything bound to the owner (a coroutine task, a callback kept outside a bag) holds a
// LifetimeRef and asks Alive() or registers an OnEnd callback, so it never touches a dead owner.
#include <functional>
#include <memory>
#include <vector>

#include "reactive/Disposable.h"

namespace rx {

namespace detail {
struct LifetimeState {
    bool alive = true;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> onEnd;
};
}  // namespace detail

class LifetimeRef {
public:
    LifetimeRef() = default;
    explicit LifetimeRef(std::weak_ptr<detail::LifetimeState> state) : _state(std::move(state)) {}

    // True while the owner lives. A default-constructed ref belongs to no owner and is always alive.
    bool Alive() const {
        if (!_bound)
            return true;
        auto s = _state.lock();
        return s && s->alive;
    }
    bool IsBound() const { return _bound; }

    // Runs `fn` once when the owner ends (at once if it has ended already). Disposing the handle cancels it.
    Disposable OnEnd(std::function<void()> fn) const;

private:
    friend class Lifetime;
    LifetimeRef(std::weak_ptr<detail::LifetimeState> state, bool bound)
        : _state(std::move(state)), _bound(bound) {}
    std::weak_ptr<detail::LifetimeState> _state;
    bool _bound = false;
};

class Lifetime {
public:
    Lifetime() : _state(std::make_shared<detail::LifetimeState>()) {}
    ~Lifetime() { End(); }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    LifetimeRef Ref() const { return LifetimeRef(_state, true); }
    bool Alive() const { return _state->alive; }

    // Ends the lifetime: every OnEnd callback runs once, in registration order. Ending twice is harmless.
    void End() {
        if (!_state->alive)
            return;
        _state->alive = false;
        auto callbacks = std::move(_state->onEnd);
        _state->onEnd.clear();
        for (auto& [id, fn] : callbacks)
            fn();
    }

private:
    std::shared_ptr<detail::LifetimeState> _state;
};

inline Disposable LifetimeRef::OnEnd(std::function<void()> fn) const {
    auto s = _state.lock();
    if (!_bound)
        return {};
    if (!s || !s->alive) {
        fn();
        return {};
    }
    const auto id = s->nextId++;
    s->onEnd.emplace_back(id, std::move(fn));
    std::weak_ptr<detail::LifetimeState> weak = s;
    return Disposable::FromAction([weak, id] {
        if (auto st = weak.lock()) {
            std::erase_if(st->onEnd, [id](const auto& e) { return e.first == id; });
        }
    });
}

}  // namespace rx
