#pragma once
// UI rectangles. A RectTransform places its object relative to the rectangle of its parent:
//   the anchors (anchorMin, anchorMax, fractions of the parent rectangle) give a reference area;
//   sizeDelta is what the rectangle is larger than that area; anchoredPosition moves the pivot away from
//   the point of the area that the pivot fraction names. With equal anchors sizeDelta is simply the size.
// The object's local position (x, y) is kept equal to where the pivot lands in the parent's space, so the
// plain Transform maths (world matrix, corners) works for UI too; z is the object's own.
//
// Without a parent rectangle (a GUI under a plain node, a template that is not placed yet) the parent
// counts as a zero-size rectangle at its origin: the rectangle is then sizeDelta around the pivot.
// Everything here is plain data: a dormant template's rectangle reads without instantiating it.
//
// Writes through the plain Transform (SetLocalPosition, SetPosition) are honoured: the anchored position
// follows the local position the next time it is read.
#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/reflect/FieldTable.h"

namespace engine::ui {

class RectTransform : public Transform {
    ENGINE_TYPE(RectTransform, Transform)

public:
    RectTransform() = default;

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const;
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    // Moves the pivot without moving the rectangle's anchored placement (like editing the pivot field).
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);

    // The lower-left / upper-right corner relative to the lower-left / upper-right anchor.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in its own local space (the pivot at the origin).
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    // Sets the size along one axis, keeping the anchors (like SetSizeWithCurrentAnchors).
    void SetSize(Vec2 size);
    void SetWidth(float width);
    void SetHeight(float height);
    // Bottom-left, top-left, top-right, bottom-right in world space (pixels on an overlay canvas).
    std::array<Vec3, 4> WorldCorners() const;
    // The rectangle covered in world x/y (the bounds of the corners).
    Rect WorldRect() const;
    // True when the world point (pixels on an overlay canvas) lies inside the rectangle.
    bool ContainsWorldPoint(Vec2 point) const;

    // The parent's rectangle, or an empty rectangle when the parent has none (or there is no parent).
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    // Writes the local position from the rectangle fields and refreshes the children's (their reference
    // area depends on this rectangle). Setters call it; the layout pass calls it for whole trees.
    void Refresh();

    static void DescribeFields(FieldTable<RectTransform>& f);

protected:
    void OnParentChanged() override { Refresh(); }

private:
    Vec2 AnchorReference(const Rect& parent) const;
    // Brings the anchored position and the local position into agreement: fields read from content
    // (never synced yet) are authoritative; afterwards a local position written through Transform is.
    void Sync() const;
    void WriteLocalPosition();

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    mutable Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100, 100};
    mutable Vec2 _written;  // the local x/y last written, to notice writes through Transform
    mutable bool _synced = false;
};

// The object's RectTransform, or null when its transform is a plain one.
RectTransform* RectOf(const SceneObject& object);

}  // namespace engine::ui
