#pragma once
// What an element asks of a layout along one axis (0 horizontal, 1 vertical), combining its providers:
// a layout group's computed sizes, a text's measured size (preferred only), then a LayoutElement's values
// that are set (>= 0) override. The preferred size is never below the minimum.
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

LayoutSizes GetLayoutSizes(const RectTransform& rect, int axis);
// The inner margins of the object's enabled layout group (horizontal, vertical or grid), or null when it
// has none: controls that move a laid-out content (scroll views) read where its items begin and end.
const RectOffset* LayoutPaddingOf(const SceneObject& object);

inline float GetMinSize(const RectTransform& rect, int axis) {
    return GetLayoutSizes(rect, axis).min;
}
inline float GetPreferredSize(const RectTransform& rect, int axis) {
    return GetLayoutSizes(rect, axis).preferred;
}
inline float GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetLayoutSizes(rect, axis).flexible;
}

}  // namespace engine::ui
