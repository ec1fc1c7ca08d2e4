#pragma once
// The base of drawn UI elements (Image, Text). Holds what the renderer needs besides the element's own
// data: colour, material, the tint multiplier a selectable applies (kept apart from the colour so code that
// sets the colour is never overwritten by press/disabled tints), and whether the element is a hit-test
// target (raycastTarget).
//
// The material is a shared material asset (content: "material": "materials/ui_grey.json"; null draws with
// the default UI look). Code that wants a private look sets its own copy (Material::MakeInstance) with
// SetMaterial; the graphic shares ownership of it, so the copy lives as long as something draws it.
#include <memory>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;

class Graphic : public Component {
    ENGINE_TYPE(Graphic, Component)

public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // The material; null: the renderer's default UI material.
    const render::Material* Material() const { return _material.Get(); }
    const AssetRef<render::Material>& MaterialRef() const { return _material; }
    void SetMaterial(AssetRef<render::Material> material) { _material = std::move(material); }
    void SetMaterial(std::shared_ptr<const render::Material> material) {
        _material = AssetRef<render::Material>({}, std::move(material));
    }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }

    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    // colour x tint, alpha also x the effective canvas-group alpha: what the renderer draws.
    Color EffectiveColor() const;
    float EffectiveAlpha() const;
    RectTransform* Rect() const { return RectOf(GetObject()); }
    Canvas* GetCanvas() const;
    // Whether a screen point hits this element's rectangle (elements may narrow it).
    virtual bool HitTest(Vec2 point) const;

    static void DescribeFields(FieldTable<Graphic>& f);

protected:
    Graphic() = default;

private:
    Color _color = Color::White();
    AssetRef<render::Material> _material;
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

}  // namespace engine::ui
