/*
 * Bakes one TrueType font into a square white image with coverage in alpha, and looks up the glyph
 * boxes that go with it. FromFile takes the font's line metrics, tries growing squares until every
 * glyph fits, then turns the baker's top-down pixels and boxes into bottom-up ones. Find only
 * indexes the table that FromFile filled.
 */
#include "engine/render/GlyphAtlas.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace engine::render {

GlyphAtlas GlyphAtlas::FromFile(const std::string& path, float pixelHeight) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("font \"" + path + "\": cannot open the file");
    }
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.size() < 12 ||
        stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)) == 0) {
        throw std::runtime_error("font \"" + path + "\": not a TrueType font");
    }

    GlyphAtlas atlas;
    atlas.pixelHeight_ = pixelHeight;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas.ascent_ = static_cast<float>(ascent) * scale;
    atlas.descent_ = static_cast<float>(descent) * scale;
    atlas.lineGap_ = static_cast<float>(gap) * scale;

    constexpr int kCount = static_cast<int>(kLast - kFirst + 1);
    std::vector<stbtt_bakedchar> baked(kCount);
    std::vector<unsigned char> coverage;
    int side = 256;
    // A result of zero or less means some glyphs did not fit. Each try clears the buffer, so
    // nothing of a failed one remains; sides run 256, 512, 1024, 2048, 4096.
    for (;; side *= 2) {  // grow until every glyph fits
        coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        if (stbtt_BakeFontBitmap(ttf.data(), 0, pixelHeight, coverage.data(), side, side,
                                 static_cast<int>(kFirst), kCount, baked.data()) > 0) {
            break;
        }
        if (side >= 4096) {
            throw std::runtime_error("font \"" + path + "\": glyphs do not fit a 4096 atlas at this size");
        }
    }

    atlas.image_ = Image(side, side);
    for (int y = 0; y < side; ++y) {  // the baker writes top row first; images are bottom-up
        for (int x = 0; x < side; ++x) {
            const uint8_t a =
                coverage[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)];
            atlas.image_.SetPixel(x, side - 1 - y, {255, 255, 255, a});
        }
    }
    const float inv = 1.f / static_cast<float>(side);
    for (int i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[static_cast<size_t>(i)];
        Glyph& g = atlas.glyphs_[static_cast<size_t>(i)];
        g.size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
        // yoff runs down from the baseline to the box's top edge, offset runs up to its bottom
        // edge: yoff -30 and height 40 give 30 - 40 = -10, ten pixels below the baseline.
        g.offset = {b.xoff, -b.yoff - g.size.y};
        g.advance = b.xadvance;
        // y1 is the box's lower edge counted from the top, so y1 = 64 in a 256 atlas gives v =
        // 0.75.
        g.uv = {static_cast<float>(b.x0) * inv, 1.f - static_cast<float>(b.y1) * inv, g.size.x * inv,
                g.size.y * inv};
    }
    return atlas;
}

// The replacement '?' lies inside the baked range, so the index is valid for any input: 'A' (0x41)
// gives 33.
const Glyph& GlyphAtlas::Find(char32_t c) const {
    if (c < kFirst || c > kLast) {
        c = U'?';
    }
    return glyphs_[static_cast<size_t>(c - kFirst)];
}

}  // namespace engine::render
