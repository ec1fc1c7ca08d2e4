#pragma once
// How a canvas maps UI units to screen pixels. Constant pixel size: one UI unit is `scaleFactor` pixels.
// Scale with screen size: the factor makes the reference resolution fit the screen, blending between
// matching the width (match 0) and the height (match 1) in log space so the blend is symmetric.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"

namespace engine::ui {

enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
    ENGINE_TYPE(CanvasScaler, Component)

public:
    ScaleMode Mode() const { return _mode; }
    void SetMode(ScaleMode mode) { _mode = mode; }
    float ScaleFactor() const { return _scaleFactor; }
    // Non-positive factors are refused (a zero factor would collapse the whole canvas).
    void SetScaleFactor(float factor);
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 r) { _referenceResolution = r; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { _match = m; }

    // The pixels per UI unit on a screen of that size.
    float EffectiveScale(Vec2 screenPixels) const;

    static void DescribeFields(FieldTable<CanvasScaler>& f);

private:
    ScaleMode _mode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1;
    Vec2 _referenceResolution{1080, 1920};
    float _match = 0;
};

}  // namespace engine::ui

WC_ENUM_NAMES(engine::ui::ScaleMode, {engine::ui::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
              {engine::ui::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
