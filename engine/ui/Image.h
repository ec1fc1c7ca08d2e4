#pragma once
// A sprite drawn in its rectangle. Filled images show only a part: horizontal/vertical from an origin edge,
// or a radial sweep of the full circle, by fillAmount (always kept in 0..1).
//
// The sprite is a sprite asset (content: "sprite": "sprites/star.json" or "sprites/logo.png"), so a missing
// sprite is an error of the file that names it, and sprite tables in records hold the same references.
// Sliced images draw nine-sliced by the sprite's border (the corners keep their pixel size times the canvas
// scale, the edges stretch along one axis, the centre fills unless fillCenter is off); Tiled images repeat
// the sprite at its pixel size from the rectangle's lower-left corner (the border, if any, frames the tiles).
// Content names the kind "imageType" ("type" is the component's own key in an object's component list).
#include <algorithm>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType : std::uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
    ENGINE_TYPE(Image, Graphic)

public:
    // The sprite; none draws a plain rectangle in the colour.
    const render::Sprite* Sprite() const { return _sprite.Get(); }
    const AssetRef<render::Sprite>& SpriteRef() const { return _sprite; }
    void SetSprite(AssetRef<render::Sprite> sprite) { _sprite = std::move(sprite); }
    void SetSprite(std::shared_ptr<const render::Sprite> sprite) {
        _sprite = AssetRef<render::Sprite>({}, std::move(sprite));
    }
    ImageType Type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    float FillAmount() const { return std::clamp(_fillAmount, 0.f, 1.f); }
    void SetFillAmount(float amount);
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool v) { _fillClockwise = v; }
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool v) { _fillCenter = v; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }

    static void DescribeFields(FieldTable<Image>& f);

private:
    AssetRef<render::Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _fillCenter = true;
    bool _preserveAspect = false;
};

}  // namespace engine::ui

WC_ENUM_NAMES(engine::ui::ImageType, {engine::ui::ImageType::Simple, "Simple"},
              {engine::ui::ImageType::Sliced, "Sliced"}, {engine::ui::ImageType::Tiled, "Tiled"},
              {engine::ui::ImageType::Filled, "Filled"});
WC_ENUM_NAMES(engine::ui::FillMethod, {engine::ui::FillMethod::Horizontal, "Horizontal"},
              {engine::ui::FillMethod::Vertical, "Vertical"},
              {engine::ui::FillMethod::Radial360, "Radial360"});
