/*
 * Turns a camera's placement and lens into matrices and hands them, with the viewport, to the free
 * functions that convert screen points.
 */
#include "engine/physics/CameraView.h"

#include "engine/platform/Input.h"

namespace engine {

Mat4 CameraView::View() const {
    // The view matrix undoes the camera's placement, taking world points into camera space; unit
    // scale keeps distances unchanged.
    return Mat4::TRS(position, rotation, Vec3::One()).Inverse();
}

Mat4 CameraView::Projection() const {
    // A viewport without height falls back to a square aspect instead of dividing by zero.
    const float aspect = viewport.height > 0 ? viewport.width / viewport.height : 1.f;
    if (orthographic)
        return Mat4::Orthographic(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                                  orthographicSize, nearClip, farClip);
    return Mat4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Ray CameraView::ScreenPointToRay(Vec2 screen) const {
    return engine::ScreenPointToRay(screen, View(), Projection(), viewport);
}

Vec3 CameraView::ScreenToWorldPoint(Vec3 screen) const {
    return engine::ScreenToWorldPoint({screen.x, screen.y}, screen.z, View(), Projection(), viewport);
}

Vec3 PointerToWorldPoint(const InputState& input, const CameraView& camera, float depth) {
    const Vec2 p = input.PointerPosition();
    return camera.ScreenToWorldPoint({p.x, p.y, depth});
}

}  // namespace engine
