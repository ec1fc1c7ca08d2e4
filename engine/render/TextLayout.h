#pragma once
// Text layout on a glyph atlas: rich-text colour tags, line breaks ('\n' and, when asked, word wrap), and
// alignment inside a box. The result is a list of glyph quads in the box's pixel space (bottom-left origin)
// that the UI draws as textured quads from the atlas.
//
// Rich text: <color=#RRGGBB>, <color=#RRGGBBAA> and a few named colours (<color=red>, white, black, green,
// blue, yellow, orange) nest and end with </color>; <b> and <i> tags are accepted and ignored (one face).
// Anything else that looks like a tag, and a </color> with nothing open, is shown as written.
#include <string_view>
#include <vector>

#include "engine/render/GlyphAtlas.h"

namespace engine::render {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 32;  // pixels: the line's ascent-to-descent height
    Color color = Color::White();
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool richText = true;
    bool wrap = false;
    float lineSpacing = 1;
};

struct StyledChar {
    char32_t codepoint;
    Color color;
};

struct GlyphQuad {
    Rect rect;  // pixels
    Rect uv;    // atlas
    Color color;
};

// Everything a layout produces; reuse one across frames so its vectors keep their capacity.
struct TextLayoutResult {
    std::vector<GlyphQuad> glyphs;
    std::vector<float> lineWidths;
    Vec2 size;                      // width of the widest line, height of all lines
    std::vector<StyledChar> chars;  // scratch: the decoded, styled characters
};

// Decodes UTF-8 (invalid bytes read as U+FFFD) and applies colour tags when `rich` is set.
void ParseRichText(std::string_view text, Color base, bool rich, std::vector<StyledChar>& out);

void LayoutText(const GlyphAtlas& atlas, std::string_view text, Rect box, const TextStyle& style,
                TextLayoutResult& out);

// Lays the text out at the style's size or, when it does not fit the box (a line wider than it, or the lines
// taller), at the largest size in steps of a tenth that fits, never below `minFontSize`; returns the size
// used.
float LayoutTextToFit(const GlyphAtlas& atlas, std::string_view text, Rect box, TextStyle style,
                      float minFontSize, TextLayoutResult& out);

// Width in pixels of the widest line at `fontSize`, tags excluded.
float MeasureText(const GlyphAtlas& atlas, std::string_view text, float fontSize, bool richText = true);

}  // namespace engine::render
