#pragma once
// Cooperative cancellation: a CancellationSource hands out tokens; cancelling the source runs every
// registered callback once (in registration order) and makes every token report cancellation. A token
// registered after cancellation runs its callback at once. Unlike a Lifetime, destroying the source does
// not cancel: only Cancel() does. A default token never cancels.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "reactive/Disposable.h"

namespace rx {

namespace detail {
struct CancellationState {
    bool cancelled = false;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}

    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    bool CanBeCancelled() const { return _state != nullptr; }

    Disposable OnCancel(std::function<void()> fn) const {
        if (!_state)
            return {};
        if (_state->cancelled) {
            fn();
            return {};
        }
        const auto id = _state->nextId++;
        _state->callbacks.emplace_back(id, std::move(fn));
        std::weak_ptr<detail::CancellationState> weak = _state;
        return Disposable::FromAction([weak, id] {
            if (auto s = weak.lock())
                std::erase_if(s->callbacks, [id](const auto& c) { return c.first == id; });
        });
    }

private:
    std::shared_ptr<detail::CancellationState> _state;
};

class CancellationSource {
public:
    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->cancelled; }

    // Cancelling twice is harmless.
    void Cancel() {
        if (_state->cancelled)
            return;
        _state->cancelled = true;
        auto callbacks = std::move(_state->callbacks);
        _state->callbacks.clear();
        for (auto& [id, fn] : callbacks)
            fn();
    }

private:
    std::shared_ptr<detail::CancellationState> _state = std::make_shared<detail::CancellationState>();
};

}  // namespace rx
