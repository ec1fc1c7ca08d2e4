// Keyboard and gamepad play: the move axis and the hold keys (see MInput.h).
#include <algorithm>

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
    float axis = in.GetAxis(engine::PadAxis::PadLeftX);
    if (AnyHeld(in, {Key::Left, Key::A, Key::PadLeft}))
        axis -= 1;
    if (AnyHeld(in, {Key::Right, Key::D, Key::PadRight}))
        axis += 1;
    axis = std::clamp(axis, -1.f, 1.f);
    if (axis != _contract->MoveAxis.Value())
        _contract->MoveAxis.Set(axis);

    const bool hold = AnyHeld(in, {Key::Up, Key::W, Key::PadLeftShoulder, Key::PadRightShoulder});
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
