#pragma once
// A glyph atlas: one TrueType font rasterised at one pixel size into an RGBA8 image (white, coverage in
// alpha, so the UI shader tints it like any sprite), with the metrics text layout needs. It covers Latin-1
// (U+0020..U+00FF); other characters draw as '?'. Text at other sizes scales the baked glyphs, so bake at
// the largest size the UI uses (48 px reads well down to ~12 px).
#include <array>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Rect.h"

namespace engine::render {

struct Glyph {
    Rect uv;      // in the atlas, 0..1, bottom-left origin
    Vec2 offset;  // bottom-left corner of the glyph's box relative to the pen on the baseline, in pixels
    Vec2 size;    // in pixels at the baked size
    float advance = 0;  // pen advance in pixels at the baked size
};

class GlyphAtlas {
public:
    static constexpr char32_t kFirst = 0x20;
    static constexpr char32_t kLast = 0xFF;
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Throws std::runtime_error naming the file when it cannot be read or is not a TrueType font.
    static GlyphAtlas FromFile(const std::string& path, float pixelHeight = 48);

    const Image& AtlasImage() const { return image_; }
    float PixelHeight() const { return pixelHeight_; }
    float Ascent() const { return ascent_; }    // above the baseline, at the baked size
    float Descent() const { return descent_; }  // below the baseline (negative), at the baked size
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    const Glyph& Find(char32_t c) const;

private:
    Image image_;
    float pixelHeight_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
};

}  // namespace engine::render
