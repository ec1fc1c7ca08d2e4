#pragma once
// The virtual interface size layouts are authored against: 750 points across the short side of a tall
// screen, 1334 along the long side of a squat one (aspect ratio below 1.5), in the screen's orientation.
#include "engine/math/Vector.h"
#include "engine/platform/Screen.h"

namespace Tarnwick::Common::Misc::Utils::UI {

struct VirtualSize {
    int width = 0;
    int height = 0;
    bool operator==(const VirtualSize&) const = default;
};

inline constexpr float kShortSidePoints = 750;
inline constexpr float kLongSidePoints = 1334;
inline constexpr float kTallAspect = 1.5f;

// With r = long side / short side: (r x 750, 750) when r >= 1.5, otherwise (1334, 1334 / r); both rounded
// to the nearest integer (halves to even), the long side along the screen's longer axis.
VirtualSize UIScreenSizeOf(int screenWidth, int screenHeight);
// The current runtime's screen.
VirtualSize UIScreenSize();
// A screen position in pixels scaled into UIScreenSize().
engine::Vec2 InputToVirtualCoords(engine::Vec2 input);

}  // namespace Tarnwick::Common::Misc::Utils::UI
