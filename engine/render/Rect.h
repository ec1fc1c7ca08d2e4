#pragma once
// An axis-aligned rectangle: x, y of its bottom-left corner, then width and height. Screen rectangles are in
// pixels with the origin at the bottom-left of the window, y up; UV rectangles are in texture units.
#include "engine/math/Vector.h"

namespace engine::render {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float Right() const { return x + width; }
    constexpr float Top() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine::render
