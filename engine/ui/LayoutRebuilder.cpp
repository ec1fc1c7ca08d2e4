/*
 * Runs the layout pass by recursion over active objects. Horizontal placement finishes before
 * vertical calculation starts, so heights are computed with the new widths in place.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

namespace {
LayoutGroup* ActiveGroup(const SceneObject& o) {
    auto* group = o.GetComponent<LayoutGroup>();
    return group && group->Enabled() ? group : nullptr;
}

void Calculate(SceneObject& o, int axis) {
    if (!o.ActiveSelf())
        return;
    // Children go first because a group reads the computed sizes of nested groups.
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        Calculate(o.Child(i), axis);
    if (LayoutGroup* group = ActiveGroup(o))
        group->CalculateAxis(axis);
}

void Place(SceneObject& o, int axis) {
    if (!o.ActiveSelf())
        return;
    // The fitter must precede SetAxis, which divides this rectangle's size; nested groups follow
    // once their own rectangles are placed.
    if (auto* fitter = o.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled())
        fitter->Apply(axis);
    if (LayoutGroup* group = ActiveGroup(o))
        group->SetAxis(axis);
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        Place(o.Child(i), axis);
}
}  // namespace

void RebuildLayout(SceneObject& root) {
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(root, axis);
        Place(root, axis);
    }
}

}  // namespace engine::ui
