/*
 * Merges what an object's components ask for into one set of sizes; for a group these are the
 * results of its last CalculateAxis.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

const RectOffset* LayoutPaddingOf(const SceneObject& object) {
    auto* group = object.GetComponent<LayoutGroup>();
    return group && group->Enabled() ? &group->Padding() : nullptr;
}

LayoutSizes GetLayoutSizes(const RectTransform& rect, int axis) {
    const SceneObject& object = rect.GetObject();
    LayoutSizes s;
    // An enabled group wins over a Text on the same object, whose measured size is then ignored.
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->Enabled())
        s = group->Computed(axis);
    else if (auto* text = object.GetComponent<Text>(); text && text->Enabled()) {
        const Vec2 size = UiModule::MeasureText(object.GetRuntime(), *text);
        s.preferred = axis == 0 ? size.x : size.y;
    }
    if (auto* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        // Zero counts as set and replaces the reported size.
        if (element->Min(axis) >= 0)
            s.min = element->Min(axis);
        if (element->Preferred(axis) >= 0)
            s.preferred = element->Preferred(axis);
        if (element->Flexible(axis) >= 0)
            s.flexible = element->Flexible(axis);
    }
    // A text measured at 30 with a minimum of 50 ends up preferring 50.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

}  // namespace engine::ui
