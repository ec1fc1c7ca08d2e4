/*
 * Turns the sizes that children ask for into rectangles, one axis at a time. CalculateAxis gathers
 * the children's sizes into _computed, which a parent group reads through GetLayoutSizes and
 * SetAxis reads to share out the space, so calculation must come before placement on each axis.
 * Both take their children from Children() and placement goes through PlaceChild.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

void LayoutGroup::OnEnabled() {
    UiModule::Of(GetRuntime()).AddLayoutGroup();
}

void LayoutGroup::OnDisabled() {
    // The lookup may yield null, and then there is nothing to take the group off.
    if (auto* module = GetRuntime().FindModule<UiModule>())
        module->RemoveLayoutGroup();
}

const std::vector<RectTransform*>& LayoutGroup::Children() {
    // The same vector is refilled on each call, so a reference from an earlier call on this group
    // shows the new contents.
    _children.clear();
    const SceneObject& object = GetObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        // Tests only the child's own flag, so a tree below an inactive ancestor can still be laid
        // out.
        if (!child.ActiveSelf())
            continue;
        RectTransform* rect = RectOf(child);
        if (!rect)
            continue;
        const auto* element = child.GetComponent<LayoutElement>();
        // A disabled LayoutElement does not take its child out of the layout.
        if (element && element->Enabled() && element->IgnoreLayout())
            continue;
        _children.push_back(rect);
    }
    return _children;
}

float LayoutGroup::StartOffset(int axis, float required) const {
    const float available = Rect() ? AxisOf(Rect()->Size(), axis) : 0;
    const float padding =
        axis == 0 ? static_cast<float>(_padding.Horizontal()) : static_cast<float>(_padding.Vertical());
    // Size 200, left 10, right 30 and required 100 leave a surplus of 60; a factor of 0.5 starts
    // the content at 10 + 30 = 40. Content that is too large gives a negative surplus, which the
    // same factor spreads over both edges.
    const float surplus = available - (required + padding);
    const float alignment =
        axis == 0 ? AnchorColumn(_childAlignment) * 0.5f : AnchorRow(_childAlignment) * 0.5f;
    const float start = axis == 0 ? static_cast<float>(_padding.left) : static_cast<float>(_padding.top);
    return start + surplus * alignment;
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) {
    Vec2 anchor = child.AnchorMin();
    Vec2 size2 = child.SizeDelta();
    Vec2 pos = child.AnchoredPosition();
    if (child.AnchorMin() != Vec2{0, 1} || child.AnchorMax() != Vec2{0, 1}) {
        // Keep the other axis where it is while switching to top-left anchors.
        const Vec2 keepSize = child.Size();
        child.SetAnchors({0, 1}, {0, 1});
        // With equal anchors sizeDelta is the size itself, so the size has to be read before the
        // switch. A child stretched over a 300 wide parent with sizeDelta -20 is 280 wide; left
        // alone, its width would become -20.
        child.SetSizeDelta(keepSize);
        anchor = {0, 1};
        size2 = keepSize;
        pos = child.AnchoredPosition();
    }
    (void)anchor;
    const Vec2 pivot = child.Pivot();
    if (axis == 0) {
        size2.x = size;
        pos.x = position + size * pivot.x;
    } else {
        size2.y = size;
        // Positions count down from the top edge while y points up, hence the minus sign. Position
        // 10, size 40 and pivot 0.25 put the pivot at -(10 + 30) = -40.
        pos.y = -(position + size * (1 - pivot.y));
    }
    child.SetSizeDelta(size2);
    child.SetAnchoredPosition(pos);
}

void LayoutGroup::DescribeFields(FieldTable<LayoutGroup>& f) {
    f.Field("padding", &LayoutGroup::_padding).Field("childAlignment", &LayoutGroup::_childAlignment);
}

// --- horizontal / vertical
// ----------------------------------------------------------------------------------

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) const {
    const bool control = axis == 0 ? _controlWidth : _controlHeight;
    const bool expand = axis == 0 ? _expandWidth : _expandHeight;
    LayoutSizes s;
    if (control) {
        s = GetLayoutSizes(child, axis);
    } else {
        // An uncontrolled child is as large as it is and asks for no share of the surplus.
        const float size = AxisOf(child.Size(), axis);
        s = {size, size, 0};
    }
    // Applies to uncontrolled children too: their cell takes a share of the surplus although their
    // own size stays.
    if (expand)
        s.flexible = std::max(s.flexible, 1.f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateAxis(int axis) {
    const auto& children = Children();
    // True for a horizontal group on axis 0 and for a vertical one on axis 1.
    const bool along = (axis == 1) == _vertical;
    const float padding =
        axis == 0 ? static_cast<float>(Padding().Horizontal()) : static_cast<float>(Padding().Vertical());
    LayoutSizes total{padding, padding, 0};
    for (RectTransform* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        if (along) {
            total.min += s.min + _spacing;
            total.preferred += s.preferred + _spacing;
            total.flexible += s.flexible;
        } else {
            // The total starts at the padding, so the padding is added to each child before
            // comparing, not once at the end.
            total.min = std::max(total.min, s.min + padding);
            total.preferred = std::max(total.preferred, s.preferred + padding);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // The loop adds a spacing per child, one more than there are gaps. Padding 10, spacing 5 and
    // three children of 20 give 10 + 75 - 5 = 80. An empty group added none and keeps just its
    // padding.
    if (along && !children.empty()) {
        total.min -= _spacing;
        total.preferred -= _spacing;
    }
    total.preferred = std::max(total.preferred, total.min);
    SetComputed(axis, total);
}

void HorizontalOrVerticalLayoutGroup::SetAxis(int axis) {
    RectTransform* rect = Rect();
    if (!rect)
        return;
    const auto& children = Children();
    const bool along = (axis == 1) == _vertical;
    const bool control = axis == 0 ? _controlWidth : _controlHeight;
    const float size = AxisOf(rect->Size(), axis);
    const float padding =
        axis == 0 ? static_cast<float>(Padding().Horizontal()) : static_cast<float>(Padding().Vertical());
    const float inner = size - padding;

    if (!along) {
        for (RectTransform* child : children) {
            const LayoutSizes s = ChildSizes(*child, axis);
            // With inner 100, minimum 20 and preferred 60, a child that is not flexible gets 60; a
            // flexible one gets the full 100.
            const float required = control ? std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred)
                                           : AxisOf(child->Size(), axis);
            PlaceChild(*child, axis, StartOffset(axis, required), required);
        }
        return;
    }

    // These totals include the padding, so they are compared with the full size below, not with
    // inner.
    const LayoutSizes total = Computed(axis);
    float position = axis == 0 ? static_cast<float>(Padding().left) : static_cast<float>(Padding().top);
    float flexMultiplier = 0;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        // Without flexible children the whole row is shifted by the alignment, which also avoids
        // dividing by zero. StartOffset adds the padding itself, so it is taken out here. With no
        // surplus the row starts at the leading padding and overflows at the far end.
        if (total.flexible == 0)
            position = StartOffset(axis, total.preferred - padding);
        else
            flexMultiplier = surplus / total.flexible;
    }
    float minToPreferred = 0;
    // Total minimum 100, preferred 200 and size 150 give 0.5, so each child gets half of its own
    // range. Below the total minimum the clamp holds children at their minimum.
    if (total.min != total.preferred)
        minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.f, 1.f);
    for (RectTransform* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        // At most one of the two factors matters: a surplus exists only once every child has
        // reached its preferred size. Preferred 40, flexible 1 and a multiplier of 10 make a cell
        // of 50.
        const float cell = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * flexMultiplier;
        if (control) {
            PlaceChild(*child, axis, position, cell);
        } else {
            // An uncontrolled child keeps its size and sits in its cell by the child alignment.
            const float actual = AxisOf(child->Size(), axis);
            const float alignment =
                axis == 0 ? AnchorColumn(ChildAlignment()) * 0.5f : AnchorRow(ChildAlignment()) * 0.5f;
            PlaceChild(*child, axis, position + (cell - actual) * alignment, actual);
        }
        // Advances by the cell, not by the child's actual size, so uncontrolled children stay in
        // step with the totals.
        position += cell + _spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::DescribeFields(FieldTable<HorizontalOrVerticalLayoutGroup>& f) {
    f.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::_spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::_controlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::_controlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::_expandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::_expandHeight);
}

}  // namespace engine::ui
