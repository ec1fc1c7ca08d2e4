/*
 * Computes rectangles on demand from the parent chain and keeps each local position in step with
 * them. GetRect recurses upwards and caches nothing, while Refresh walks downwards and rewrites
 * positions. Sync compares the local position with _written to pick up moves made through
 * Transform, so it has to run before a field changes and before WriteLocalPosition.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine::ui {

RectTransform* RectOf(const SceneObject& object) {
    return dynamic_cast<RectTransform*>(&object.GetTransform());
}

RectTransform* RectTransform::ParentRectTransform() const {
    const SceneObject* parent = GetObject().Parent();
    return parent ? RectOf(*parent) : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vec2 lo{parent.x + parent.width * _anchorMin.x, parent.y + parent.height * _anchorMin.y};
    const Vec2 hi{parent.x + parent.width * _anchorMax.x, parent.y + parent.height * _anchorMax.y};
    return {lo.x + (hi.x - lo.x) * _pivot.x, lo.y + (hi.y - lo.y) * _pivot.y};
}

Rect RectTransform::GetRect() const {
    const Rect parent = ParentRect();
    // A parent 200 wide, anchors 0 and 1 and sizeDelta -20 give a width of 180; with pivot 0.5 the
    // left edge is at -90.
    const float w = parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    const float h = parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return {-_pivot.x * w, -_pivot.y * h, w, h};
}

void RectTransform::Sync() const {
    // On the first call the fields win, and an x/y set earlier through Transform is overwritten.
    if (!_synced) {
        const_cast<RectTransform*>(this)->WriteLocalPosition();
        return;
    }
    const Vec3 local = LocalPosition();
    if (local.x != _written.x || local.y != _written.y) {
        // Adds only the difference: a local x moved from 10 to 25 raises the anchored x by 15.
        _anchoredPosition += Vec2{local.x - _written.x, local.y - _written.y};
        _written = {local.x, local.y};
    }
}

void RectTransform::WriteLocalPosition() {
    const Vec2 p = AnchorReference(ParentRect()) + _anchoredPosition;
    const Vec3 local = LocalPosition();
    SetLocalPosition({p.x, p.y, local.z});
    _written = p;
    _synced = true;
}

void RectTransform::Refresh() {
    // Without this, the write below would discard a move made through Transform.
    Sync();
    WriteLocalPosition();
    SceneObject& object = GetObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        // The walk stops at a plain transform, since rectangles below it use an empty parent
        // rectangle and do not depend on this one.
        if (RectTransform* child = RectOf(object.Child(i)))
            child->Refresh();
    }
}

Vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    _anchoredPosition = v;
    // Children need no refresh: their reference area depends on this rectangle's size and pivot,
    // not on its position.
    WriteLocalPosition();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Sync();
    _anchorMin = v;
    Refresh();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    _anchorMax = v;
    Refresh();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    _anchorMin = min;
    _anchorMax = max;
    Refresh();
}

void RectTransform::SetPivot(Vec2 v) {
    Sync();
    _pivot = v;
    // The pivot is the origin of the local space, so changing it shifts the rectangle that the
    // children are anchored to.
    Refresh();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    _sizeDelta = v;
    Refresh();
}

Vec2 RectTransform::OffsetMin() const {
    const Rect r = GetRect();
    const Rect parent = ParentRect();
    const Vec2 anchorLo{parent.x + parent.width * _anchorMin.x, parent.y + parent.height * _anchorMin.y};
    const Vec2 pivotAt = AnchorReference(parent) + AnchoredPosition();
    return Vec2{pivotAt.x + r.x, pivotAt.y + r.y} - anchorLo;
}

Vec2 RectTransform::OffsetMax() const {
    const Rect r = GetRect();
    const Rect parent = ParentRect();
    const Vec2 anchorHi{parent.x + parent.width * _anchorMax.x, parent.y + parent.height * _anchorMax.y};
    const Vec2 pivotAt = AnchorReference(parent) + AnchoredPosition();
    return Vec2{pivotAt.x + r.XMax(), pivotAt.y + r.YMax()} - anchorHi;
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // OffsetMin also syncs, so the anchored position can be adjusted directly below.
    const Vec2 change = v - OffsetMin();
    _sizeDelta -= change;
    // Keeps the upper-right corner fixed. A change of 10 with pivot 0.25 narrows the rectangle by
    // 10 and moves the pivot by 7.5, so the left edge moves 10 and the right edge 0.
    _anchoredPosition += Vec2{change.x * (1 - _pivot.x), change.y * (1 - _pivot.y)};
    Refresh();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 change = v - OffsetMax();
    _sizeDelta += change;
    // The mirror case: the pivot moves by its own fraction of the growth, which leaves the
    // lower-left corner in place.
    _anchoredPosition += Vec2{change.x * _pivot.x, change.y * _pivot.y};
    Refresh();
}

void RectTransform::SetSize(Vec2 size) {
    const Rect parent = ParentRect();
    Sync();
    // Inverts GetRect: a size of 180 in a parent 200 wide with anchors 0 and 1 stores -20.
    _sizeDelta = {size.x - parent.width * (_anchorMax.x - _anchorMin.x),
                  size.y - parent.height * (_anchorMax.y - _anchorMin.y)};
    Refresh();
}

void RectTransform::SetWidth(float width) {
    SetSize({width, Size().y});
}

void RectTransform::SetHeight(float height) {
    SetSize({Size().x, height});
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    // A tree read before its first layout pass may hold content-set fields only.
    for (const SceneObject* o = &GetObject(); o; o = o->Parent()) {
        // The world matrix depends on every ancestor's local position, so the whole chain is
        // synced. The order is free, as Sync reads only the rectangle fields of ancestors.
        if (const RectTransform* rt = RectOf(*o))
            rt->Sync();
    }
    const Rect r = GetRect();
    const Mat4 m = LocalToWorldMatrix();
    return {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.x, r.YMax(), 0}),
            m.MultiplyPoint3x4({r.XMax(), r.YMax(), 0}), m.MultiplyPoint3x4({r.XMax(), r.y, 0})};
}

Rect RectTransform::WorldRect() const {
    const auto c = WorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Takes all four corners, because under rotation any of them can be the extreme one.
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
    // Through the inverse matrix so rotated and scaled elements hit-test by their true shape.
    const auto c = WorldCorners();
    // The point borrows its depth from the first corner. WorldCorners has also synced the chain by
    // now, so the matrix is current.
    const Vec3 local = WorldToLocalMatrix().MultiplyPoint3x4({point.x, point.y, c[0].z});
    const Rect r = GetRect();
    // Points exactly on an edge count as inside.
    return local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax();
}

// _written and _synced are not listed: they are bookkeeping, and a new object has to start
// unsynced for its fields to win.
void RectTransform::DescribeFields(FieldTable<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("sizeDelta", &RectTransform::_sizeDelta);
}

}  // namespace engine::ui
