/*
 * Turns a plain function into the undo work behind a Disposable handle, shared by the handle's
 * copies.
 */
#include "reactive/Disposable.h"

namespace rx {

namespace {
class ActionDisposable final : public DisposableState {
public:
    explicit ActionDisposable(std::function<void()> action) : _action(std::move(action)) {}

protected:
    void DisposeImpl() override {
        // Moved out so its captures are freed after this run, even while handles remain.
        auto action = std::move(_action);
        _action = nullptr;
        if (action)
            action();
    }

private:
    std::function<void()> _action;
};
}  // namespace

Disposable Disposable::FromAction(std::function<void()> onDispose) {
    return Disposable(std::make_shared<ActionDisposable>(std::move(onDispose)));
}

}  // namespace rx
