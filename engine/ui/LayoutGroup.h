#pragma once
// Layout groups size and place the children of their object. A pass works per axis (horizontal first,
// then vertical): sizes are computed bottom-up (a group's min/preferred/flexible from its children), then
// set top-down (each group places its children in its rectangle). Children are the active children with
// a RectTransform and no LayoutElement that ignores layout. Placed children get top-left anchors.
//
// Horizontal / vertical groups: along the axis, children get sizes between their minimum and preferred size
// as the space allows, and share the surplus in proportion to their flexible sizes ("force expand" makes
// every child at least 1 flexible); with no flexible child the row sits where the child alignment puts it.
// Across the axis a controlled child gets the full inner size if it is flexible, else its preferred size
// (never below its minimum). Sizes a group does not control stay as the child has them.
// Grid: fixed cells, filled row by row from the upper left, with the column count from the constraint
// (fixed columns, fixed rows, or as many as fit the width).
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Inner margins in UI units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    static void DescribeFields(FieldTable<RectOffset>& f) {
        f.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    }
};

constexpr float AxisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// What a layout element asks for along one axis.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

class LayoutGroup : public Component {
    ENGINE_TYPE(LayoutGroup, Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    const RectOffset& Padding() const { return _padding; }
    void SetPadding(RectOffset p) { _padding = p; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) { _childAlignment = a; }

    // The sizes computed by the last CalculateAxis for that axis.
    const LayoutSizes& Computed(int axis) const { return _computed[axis]; }

    // Pass steps (the rebuilder calls them in order for axis 0, then axis 1).
    virtual void CalculateAxis(int axis) = 0;
    virtual void SetAxis(int axis) = 0;

    static void DescribeFields(FieldTable<LayoutGroup>& f);

protected:
    LayoutGroup() = default;
    RectTransform* Rect() const { return RectOf(GetObject()); }
    // The children the group lays out (into a reused member vector).
    const std::vector<RectTransform*>& Children();
    // Where content of `required` size (padding excluded) starts along the axis, from the left or top edge.
    float StartOffset(int axis, float required) const;
    // Sets a child's position (from the parent's left or top edge) and size along one axis.
    static void PlaceChild(RectTransform& child, int axis, float position, float size);
    void SetComputed(int axis, LayoutSizes sizes) { _computed[axis] = sizes; }

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    LayoutSizes _computed[2];
    std::vector<RectTransform*> _children;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)

public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    bool ControlChildWidth() const { return _controlWidth; }
    bool ControlChildHeight() const { return _controlHeight; }
    bool ForceExpandWidth() const { return _expandWidth; }
    bool ForceExpandHeight() const { return _expandHeight; }
    void SetControlChildSize(bool width, bool height) {
        _controlWidth = width;
        _controlHeight = height;
    }
    void SetChildForceExpand(bool width, bool height) {
        _expandWidth = width;
        _expandHeight = height;
    }

    void CalculateAxis(int axis) override;
    void SetAxis(int axis) override;

    static void DescribeFields(FieldTable<HorizontalOrVerticalLayoutGroup>& f);

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    LayoutSizes ChildSizes(RectTransform& child, int axis) const;
    bool _vertical;
    float _spacing = 0;
    bool _controlWidth = false;
    bool _controlHeight = false;
    bool _expandWidth = true;
    bool _expandHeight = true;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    static void DescribeFields(FieldTable<HorizontalLayoutGroup>& f) {
        f.Base<HorizontalOrVerticalLayoutGroup>();
    }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    static void DescribeFields(FieldTable<VerticalLayoutGroup>& f) {
        f.Base<HorizontalOrVerticalLayoutGroup>();
    }
};

}  // namespace engine::ui
