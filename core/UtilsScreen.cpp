/*
 * Turns a screen size in pixels into a virtual size in points, and scales pixel positions into it.
 * UIScreenSizeOf does the arithmetic on plain numbers; the other two feed it the current runtime's
 * screen. Both screen sides must be above zero, since they serve as divisors.
 */
#include "core/UtilsScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace Tarnwick::Common::Misc::Utils::UI {

namespace {
int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));  // the default rounding mode: halves to even
}
}  // namespace

VirtualSize UIScreenSizeOf(int screenWidth, int screenHeight) {
    const float longSide = static_cast<float>(std::max(screenWidth, screenHeight));
    const float shortSide = static_cast<float>(std::min(screenWidth, screenHeight));
    const float ratio = longSide / shortSide;
    int virtualLong = 0;
    int virtualShort = 0;
    // 1920 x 1080 has ratio 1.778 and gives 1333 x 750; 1200 x 1000 has ratio 1.2 and gives 1334 x
    // 1112.
    if (ratio >= kTallAspect) {
        virtualLong = RoundToInt(ratio * kShortSidePoints);
        virtualShort = RoundToInt(kShortSidePoints);
    } else {
        virtualLong = RoundToInt(kLongSidePoints);
        virtualShort = RoundToInt(kLongSidePoints / ratio);
    }
    if (screenWidth > screenHeight)
        return {virtualLong, virtualShort};
    return {virtualShort, virtualLong};
}

VirtualSize UIScreenSize() {
    const engine::ScreenSettings& screen = engine::Runtime::Current().Screen();
    return UIScreenSizeOf(screen.width, screen.height);
}

engine::Vec2 InputToVirtualCoords(engine::Vec2 input) {
    const engine::ScreenSettings& screen = engine::Runtime::Current().Screen();
    const VirtualSize size = UIScreenSizeOf(screen.width, screen.height);
    // Each axis has its own factor, because rounding the virtual size can make the two differ
    // slightly.
    return {input.x * static_cast<float>(size.width) / static_cast<float>(screen.width),
            input.y * static_cast<float>(size.height) / static_cast<float>(screen.height)};
}

}  // namespace Tarnwick::Common::Misc::Utils::UI
