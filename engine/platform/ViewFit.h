#pragma once
// The game's view inside a window: the largest 9 : 16 portrait rectangle that fits the drawable, centred
// (letter-boxed above and below in a tall window, pillar-boxed left and right in a wide one), in drawable
// pixels with the origin bottom-left. With a portrait view (the game's window) everything the game reads as
// "the screen" is this view; the rest of the window is bars.
#include <algorithm>
#include <cmath>

#include "engine/math/Vector.h"

namespace engine {

struct ViewFit {
    static constexpr int kAspectWidth = 9;
    static constexpr int kAspectHeight = 16;
    int x = 0, y = 0, width = 1, height = 1;

    static ViewFit Portrait(int drawableWidth, int drawableHeight) {
        const int w = std::max(drawableWidth, 1), h = std::max(drawableHeight, 1);
        ViewFit v;
        if (static_cast<long long>(w) * kAspectHeight <= static_cast<long long>(h) * kAspectWidth) {
            v.width = w;  // narrower than 9 : 16: bars above and below
            v.height = std::clamp(
                static_cast<int>(std::lround(static_cast<double>(w) * kAspectHeight / kAspectWidth)), 1, h);
        } else {
            v.height = h;  // wider: bars left and right
            v.width = std::clamp(
                static_cast<int>(std::lround(static_cast<double>(h) * kAspectWidth / kAspectHeight)), 1, w);
        }
        v.x = (w - v.width) / 2;
        v.y = (h - v.height) / 2;
        return v;
    }
    static ViewFit Whole(int drawableWidth, int drawableHeight) {
        ViewFit v;
        v.width = std::max(drawableWidth, 1);
        v.height = std::max(drawableHeight, 1);
        return v;
    }

    // A window position (pixels, origin bottom-left) in view pixels; outside the view on a bar.
    Vec2 ToView(Vec2 windowPixels) const {
        return {windowPixels.x - static_cast<float>(x), windowPixels.y - static_cast<float>(y)};
    }
    bool Contains(Vec2 windowPixels) const {
        return windowPixels.x >= static_cast<float>(x) && windowPixels.x < static_cast<float>(x + width) &&
               windowPixels.y >= static_cast<float>(y) && windowPixels.y < static_cast<float>(y + height);
    }
};

}  // namespace engine
