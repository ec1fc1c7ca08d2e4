/*
 * Keeps assigned fill amounts within range and names the image's fields for reflection, after
 * those of its base.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::SetFillAmount(float amount) {
    // NaN needs its own case: its comparisons are false, so std::clamp would return it unchanged.
    _fillAmount = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

void Image::DescribeFields(FieldTable<Image>& f) {
    f.Base<Graphic>()
        .Field("sprite", &Image::_sprite)
        .Field("imageType", &Image::_type)
        .Field("fillMethod", &Image::_fillMethod)
        .Field("fillAmount", &Image::_fillAmount)
        .Field("fillOrigin", &Image::_fillOrigin)
        .Field("fillClockwise", &Image::_fillClockwise)
        .Field("fillCenter", &Image::_fillCenter)
        .Field("preserveAspect", &Image::_preserveAspect);
}

}  // namespace engine::ui
