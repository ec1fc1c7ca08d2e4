/*
 * Combines a graphic's colour, tint and canvas-group alpha for drawing, and tests points against
 * its rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

float Graphic::EffectiveAlpha() const {
    return _color.a * _tint.a * CanvasGroup::EffectiveAlpha(GetObject());
}

Color Graphic::EffectiveColor() const {
    Color c = _color * _tint;
    // Replaces the product's alpha to include the group: colour 0.8, tint 0.5 and group 0.5 give
    // 0.2.
    c.a = EffectiveAlpha();
    return c;
}

Canvas* Graphic::GetCanvas() const {
    return CanvasOf(GetObject());
}

bool Graphic::HitTest(Vec2 point) const {
    const RectTransform* rect = Rect();
    return rect && rect->ContainsWorldPoint(point);
}

void Graphic::DescribeFields(FieldTable<Graphic>& f) {
    f.Field("color", &Graphic::_color)
        .Field("material", &Graphic::_material)
        .Field("raycastTarget", &Graphic::_raycastTarget);
}

}  // namespace engine::ui
