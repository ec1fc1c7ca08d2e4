/*
 * Kick sets a strength and the time left, LateUpdate saves the camera's local rotation and adds
 * the wobble, and TakeOff restores it at the end of the frame or on disable. A wobble left on
 * would be saved as the rest pose by the next LateUpdate.
 */
#include "gameplay/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace Orvel::Wobblecrash::Components {

void CameraShake::Kick(float strength) {
    strength = std::clamp(strength, 0.f, 1.f);
    // Compares with the faded strength, not the original: a 0.8 kick with half its time left
    // counts as 0.4, so 0.3 is ignored and 0.5 takes over.
    const float running = duration > 0 ? _strength * _left / duration : 0;
    if (strength < running)
        return;
    _strength = strength;
    _left = duration;
}

CameraShake* CameraShake::OfMainCamera(engine::Runtime& runtime) {
    engine::render::Camera* camera = engine::render::Camera::Main(runtime);
    return camera ? camera->GetObject().GetComponent<CameraShake>() : nullptr;
}

void CameraShake::OnEnabled() {
    _endOfFrame += GetRuntime().Scheduler().EveryDisposable(rx::Slot::EndOfFrame, [this] { TakeOff(); });
}

void CameraShake::OnDisabled() {
    TakeOff();
    _endOfFrame.Clear();
    _left = 0;
}

void CameraShake::LateUpdate() {
    if (_left <= 0 || duration <= 0)
        return;
    const auto dt = static_cast<float>(GetRuntime().Time().UnscaledDeltaTime());
    _left = std::max(0.f, _left - dt);
    _time += dt;
    const float amplitude = maxDegrees * _strength * (_left / duration);
    const float yaw = amplitude * std::sin(_time * 71.f);
    const float pitch = amplitude * std::sin(_time * 53.f + 1.3f);
    _rest = GetTransform().LocalRotation();
    _applied = true;
    GetTransform().SetLocalRotation(_rest * engine::Quat::Euler(pitch, yaw, 0));
}

void CameraShake::TakeOff() {
    if (!_applied)
        return;
    _applied = false;
    GetTransform().SetLocalRotation(_rest);
}

}  // namespace Orvel::Wobblecrash::Components
