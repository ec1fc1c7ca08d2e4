#pragma once
// Camera math between screen pixels and world space. Screen pixels have their origin at the bottom-left of
// the window, y up; the viewport is the camera's pixel rectangle in those coordinates.
#include "engine/math/Mat4.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit
    Vec3 At(float distance) const { return origin + direction * distance; }
};

struct Viewport {
    float x = 0, y = 0, width = 1, height = 1;
};

// The ray from the near plane through the screen point (perspective or orthographic projection).
Ray ScreenPointToRay(Vec2 screen, const Mat4& view, const Mat4& projection, const Viewport& viewport);

// The world point under the screen point at `depth` units in front of the camera (along its view axis).
Vec3 ScreenToWorldPoint(Vec2 screen, float depth, const Mat4& view, const Mat4& projection,
                        const Viewport& viewport);

}  // namespace engine
