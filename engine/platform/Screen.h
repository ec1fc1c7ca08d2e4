#pragma once
// The screen as the game sees it: size in pixels, density, the safe area (pixels, origin bottom-left) and the
// orientation. A setting of every runtime, headless included, so tests can play on any phone shape.
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

enum class ScreenOrientation : std::uint8_t { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct ScreenSettings {
    int width = 1080;
    int height = 1920;
    float dpi = 420;
    Rect safeArea{0, 0, 1080, 1920};
    ScreenOrientation orientation = ScreenOrientation::Portrait;

    // A full-screen safe area for the given size.
    static ScreenSettings Make(int width, int height, float dpi,
                               ScreenOrientation orientation = ScreenOrientation::Portrait);
    // Empty when valid, otherwise what is wrong ("width must be > 0, got 0").
    std::string Validate() const;
};

// The game's view inside a window: the largest 9 : 16 portrait rectangle that fits the drawable, centred
// (letter-boxed above and below in a tall window, pillar-boxed left and right in a wide one), in drawable
// pixels with the origin bottom-left. Everything the game reads as "the screen" is this view; the rest of
// the window is bars.
struct ViewFit {
    static constexpr int kAspectWidth = 9;
    static constexpr int kAspectHeight = 16;
    int x = 0, y = 0, width = 1, height = 1;

    static ViewFit Portrait(int drawableWidth, int drawableHeight);
    // A window position (pixels, origin bottom-left) in view pixels; outside the view when the point is on
    // a bar.
    Vec2 ToView(Vec2 windowPixels) const {
        return {windowPixels.x - static_cast<float>(x), windowPixels.y - static_cast<float>(y)};
    }
    bool Contains(Vec2 windowPixels) const {
        return windowPixels.x >= static_cast<float>(x) && windowPixels.x < static_cast<float>(x + width) &&
               windowPixels.y >= static_cast<float>(y) && windowPixels.y < static_cast<float>(y + height);
    }
};

}  // namespace engine
