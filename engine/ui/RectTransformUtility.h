#pragma once
// Screen points in a rectangle's own space, for controls that follow the pointer (scroll views, sliders).
#include <optional>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The screen point (pixels, origin bottom-left, y up) in `rect`'s local space (the pivot at the origin,
// the plane of the rectangle). None when the point cannot be mapped: the rectangle sits on a world-space
// canvas (there is no camera ray in this layer) or its world matrix is degenerate (a zero scale).
// Rectangles outside any canvas map as overlay ones (their world units are pixels).
std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint);

}  // namespace engine::ui
