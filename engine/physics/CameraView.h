#pragma once
// A camera as the physics queries need it: placement, lens and pixel viewport. The camera looks along its
// rotation's forward (+z). Whoever owns camera components builds one of these for the camera in use
// (the main camera for pointer picking); the math is in ScreenRay.h.
#include "engine/math/Quat.h"
#include "engine/physics/ScreenRay.h"

namespace engine {

class InputState;

struct CameraView {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view height
    Viewport viewport;

    Mat4 View() const;
    Mat4 Projection() const;
    Ray ScreenPointToRay(Vec2 screen) const;
    // `screen.z` is the depth in front of the camera, along its view axis.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

// The world point under the current pointer position, `depth` units in front of the camera.
Vec3 PointerToWorldPoint(const InputState& input, const CameraView& camera, float depth);

}  // namespace engine
