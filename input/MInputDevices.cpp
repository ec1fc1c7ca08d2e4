// Keyboard and gamepad play: the move axis and the hold keys (see MInput.h).
#include <algorithm>
#include <initializer_list>

#include "engine/core/Runtime.h"
#include "input/MInput.h"

namespace Tarnwick::Common::Modules::Input {

namespace {

using engine::Key;

bool AnyHeld(const engine::InputState& in, std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return in.GetKey(k); });
}

}  // namespace

void MInput::ReadDevices() {
    const engine::InputState& in = GetRuntime().Input();
    // The window build delivers the gamepad's d-pad, stick and shoulders as these keys.
    float axis = 0;
    if (AnyHeld(in, {Key::Left, Key::A}))
        axis -= 1;
    if (AnyHeld(in, {Key::Right, Key::D}))
        axis += 1;
    if (axis != _contract->MoveAxis.Value())
        _contract->MoveAxis.Set(axis);

    const bool hold = AnyHeld(in, {Key::Up, Key::W});
    if (hold == _keyHolding)
        return;
    _keyHolding = hold;
    if (hold) {
        _keyHoldTime = Now();
        _contract->OnHoldStarted.Execute();
        _contract->IsPressed.Set(true);
    } else {
        _contract->OnHoldReleased.Execute(static_cast<float>(Now() - _keyHoldTime));
        _contract->IsPressed.Set(_pointerHolding);
    }
}

}  // namespace Tarnwick::Common::Modules::Input
