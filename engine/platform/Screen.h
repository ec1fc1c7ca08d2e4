#pragma once
// The screen as the game sees it: size in pixels, density, the safe area (pixels, origin bottom-left) and the
// orientation. A setting of every runtime, headless included, so tests can play on any phone shape.
#include <string>

#include "engine/math/Rect.h"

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

}  // namespace engine
