/*
 * Works out pixels per UI unit, either as a fixed factor or from the screen's ratio to a reference
 * resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::ui {

void CanvasScaler::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(factor > 0) || !std::isfinite(factor))
        throw std::invalid_argument("canvas scale factor must be a positive number, got " +
                                    std::to_string(factor));
    _scaleFactor = factor;
}

float CanvasScaler::EffectiveScale(Vec2 screen) const {
    if (_mode == ScaleMode::ConstantPixelSize || _referenceResolution.x <= 0 || _referenceResolution.y <= 0)
        return _scaleFactor > 0 ? _scaleFactor : 1;
    // With reference 1080 x 1920, a 2160 x 1920 screen gives w = 1 and h = 0; match 0.5 yields
    // 2^0.5, about 1.41.
    const float w = std::log2(screen.x / _referenceResolution.x);
    const float h = std::log2(screen.y / _referenceResolution.y);
    return std::exp2(w + (h - w) * std::clamp(_match, 0.f, 1.f));
}

void CanvasScaler::DescribeFields(FieldTable<CanvasScaler>& f) {
    f.Field("uiScaleMode", &CanvasScaler::_mode)
        .Field("scaleFactor", &CanvasScaler::_scaleFactor)
        .Field("referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::_match);
}

}  // namespace engine::ui
