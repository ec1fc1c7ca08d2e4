#pragma once
// Disposable handles: the one way anything in this codebase is undone (a subscription, a scheduled callback,
// a registration). Copies of a handle share one state; disposing any copy disposes it; disposing twice is
// harmless. Dropping a handle does NOT dispose it: a subscription nobody keeps stays alive, which is what
// code that subscribes "for the life of the application" relies on. Keep what must end in a SubscriptionBag.
#include <functional>
#include <memory>

namespace rx {

// What a disposable handle points at. Implementations put their undo work in DisposeImpl, which runs once.
class DisposableState {
public:
    virtual ~DisposableState() = default;
    void Dispose() {
        if (_disposed)
            return;
        _disposed = true;
        DisposeImpl();
    }
    bool IsDisposed() const { return _disposed; }

protected:
    virtual void DisposeImpl() = 0;

private:
    bool _disposed = false;
};

class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<DisposableState> state) : _state(std::move(state)) {}

    // A handle that runs `onDispose` the first time it is disposed.
    static Disposable FromAction(std::function<void()> onDispose);
    // A handle that is already disposed (for operations that finished before anyone could cancel them).
    static Disposable Empty() { return {}; }

    void Dispose() {
        if (_state)
            _state->Dispose();
    }
    // An empty handle counts as disposed: there is nothing left to undo.
    bool IsDisposed() const { return !_state || _state->IsDisposed(); }

private:
    std::shared_ptr<DisposableState> _state;
};

}  // namespace rx
