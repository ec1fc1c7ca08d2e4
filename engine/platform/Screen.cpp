/*
 * Builds screen settings whose safe area covers the whole screen, and checks settings for sizes,
 * density and safe areas that make no sense, reporting the first problem found as text.
 */
#include "engine/platform/Screen.h"

#include <cmath>

namespace engine {

ScreenSettings ScreenSettings::Make(int width, int height, float dpi, ScreenOrientation orientation) {
    ScreenSettings s;
    s.width = width;
    s.height = height;
    s.dpi = dpi;
    s.safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    s.orientation = orientation;
    return s;
}

std::string ScreenSettings::Validate() const {
    if (width <= 0)
        return "screen width must be > 0, got " + std::to_string(width);
    if (height <= 0)
        return "screen height must be > 0, got " + std::to_string(height);
    // Written as !(dpi > 0) because a NaN fails every ordered comparison, so dpi <= 0 would let it
    // through.
    if (!(dpi > 0) || !std::isfinite(dpi))
        return "screen dpi must be > 0, got " + std::to_string(dpi);
    const Rect& a = safeArea;
    // Half a pixel of slack absorbs float rounding: on a 1080 wide screen a right edge of 1080.4
    // passes and 1080.6 does not.
    if (a.x < 0 || a.y < 0 || a.width < 0 || a.height < 0 || a.XMax() > static_cast<float>(width) + 0.5f ||
        a.YMax() > static_cast<float>(height) + 0.5f)
        return "safe area (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " +
               std::to_string(a.width) + ", " + std::to_string(a.height) + ") must lie inside the " +
               std::to_string(width) + " x " + std::to_string(height) + " screen";
    return {};
}

}  // namespace engine
