#pragma once
// The anchors that make a panel span a screen rectangle (pixels, origin bottom-left) inside its full-screen
// parent: minimum (x / width, y / height), maximum ((x + w) / width, (y + h) / height) of the screen's
// present pixel size, so a rotated screen uses its rotated size.
#include "engine/math/Rect.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Tarnwick::Common::Modules::UI {

struct AnchorPair {
    engine::Vec2 min;
    engine::Vec2 max;
};

inline AnchorPair SafeAreaAnchors(const engine::Rect& area, const engine::ScreenSettings& screen) {
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    return {{area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h}};
}

inline void ApplyAnchors(engine::ui::RectTransform& panel, const engine::Rect& area,
                         const engine::ScreenSettings& screen) {
    const AnchorPair anchors = SafeAreaAnchors(area, screen);
    panel.SetAnchors(anchors.min, anchors.max);
}

}  // namespace Tarnwick::Common::Modules::UI
