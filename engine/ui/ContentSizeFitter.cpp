/*
 * Writes the minimum or preferred size that layout reports for an object back to its own
 * rectangle, one axis per call.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

void ContentSizeFitter::Apply(int axis) {
    const FitMode mode = Fit(axis);
    RectTransform* rect = RectOf(GetObject());
    // An unconstrained axis keeps the size it has, and an object without a rectangle is left
    // alone.
    if (mode == FitMode::Unconstrained || !rect)
        return;
    const LayoutSizes sizes = GetLayoutSizes(*rect, axis);
    const float size = mode == FitMode::MinSize ? sizes.min : sizes.preferred;
    if (axis == 0)
        rect->SetWidth(size);
    else
        rect->SetHeight(size);
}

void ContentSizeFitter::DescribeFields(FieldTable<ContentSizeFitter>& f) {
    f.Field("horizontalFit", &ContentSizeFitter::_horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::_verticalFit);
}

}  // namespace engine::ui
