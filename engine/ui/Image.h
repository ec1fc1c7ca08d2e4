#pragma once
// A sprite drawn in its rectangle. Filled images show only a part: horizontal/vertical from an origin edge,
// or a radial sweep of the full circle, by fillAmount (always kept in 0..1).
#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType : std::uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
    ENGINE_TYPE(Image, Graphic)

public:
    // The sprite by content name; empty draws a plain rectangle in the colour.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string name) { _sprite = std::move(name); }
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
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }

    static void DescribeFields(FieldTable<Image>& f);

private:
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

}  // namespace engine::ui

WC_ENUM_NAMES(engine::ui::ImageType, {engine::ui::ImageType::Simple, "Simple"},
              {engine::ui::ImageType::Sliced, "Sliced"}, {engine::ui::ImageType::Tiled, "Tiled"},
              {engine::ui::ImageType::Filled, "Filled"});
WC_ENUM_NAMES(engine::ui::FillMethod, {engine::ui::FillMethod::Horizontal, "Horizontal"},
              {engine::ui::FillMethod::Vertical, "Vertical"},
              {engine::ui::FillMethod::Radial360, "Radial360"});
