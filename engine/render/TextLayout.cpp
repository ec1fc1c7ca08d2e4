/*
 * Turns UTF-8 text into positioned glyph quads. ParseRichText decodes the characters and resolves
 * colour tags into one colour per character; LayoutText then breaks lines in a first pass and
 * places quads in a second. The passes meet in two lists: a codepoint of 0 in `chars` marks a line
 * end, and `lineWidths` holds one width per line, so each mark made must come with one width.
 * Fitting and measuring run this same layout and read its size.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <optional>

namespace engine::render {
namespace {

// Needs i inside s and moves it on by at least one byte on each path, which is what lets the
// caller's loop end.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {  // truncated sequence
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char n = byte(i + static_cast<size_t>(k));
        if ((n & 0xC0) != 0x80) {
            // Stops on the offending byte instead of skipping it: 0xC3 0x41 gives U+FFFD, then
            // 'A'.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::optional<Color> ParseColorValue(std::string_view v) {
    constexpr std::pair<std::string_view, Color> kNamed[] = {
        {"red", {1, 0, 0, 1}},       {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},  {"blue", {0, 0, 1, 1}},  {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}};
    for (const auto& [name, c] : kNamed) {
        if (v == name) {
            return c;
        }
    }
    if (v.size() != 7 && v.size() != 9) {
        return std::nullopt;
    }
    if (v[0] != '#') {
        return std::nullopt;
    }
    float channels[4] = {0, 0, 0, 1};
    // Each round reads the two digits after k: for #FF8000, k = 2 reads "80", 128 / 255 or about
    // 0.5. Seven characters end after k = 4, so alpha keeps its 1.
    for (size_t k = 0; k + 1 < v.size(); k += 2) {
        int value = 0;
        for (size_t d = 1; d <= 2; ++d) {
            const char h = v[k + d];
            const int digit = (h >= '0' && h <= '9')   ? h - '0'
                              : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                              : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                       : -1;
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        channels[k / 2] = static_cast<float>(value) / 255.f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

void ParseRichText(std::string_view text, Color base, bool rich, std::vector<StyledChar>& out) {
    out.clear();
    Color stack[16];
    int depth = 0;
    Color current = base;
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool consumed = false;
                if (tag.starts_with("color=")) {
                    // The stack keeps the colour to return to, not the new one. An unreadable
                    // colour or a 17th level leaves the tag unconsumed, so it is shown as text.
                    if (std::optional<Color> c = ParseColorValue(tag.substr(6)); c && depth < 16) {
                        stack[depth++] = current;
                        current = *c;
                        consumed = true;
                    }
                } else if (tag == "/color" && depth > 0) {
                    current = stack[--depth];
                    consumed = true;
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    consumed = true;
                }
                if (consumed) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unused tag gives up only its '<' here and scanning goes on after it, so in "<<b>" the
        // first '<' is shown and the <b> still counts.
        out.push_back({DecodeUtf8(text, i), current});
    }
}

void LayoutText(const GlyphAtlas& atlas, std::string_view text, Rect box, const TextStyle& style,
                TextLayoutResult& out) {
    out.glyphs.clear();
    out.lineWidths.clear();
    ParseRichText(text, style.color, style.richText, out.chars);
    const float scale = style.fontSize / atlas.PixelHeight();
    const float lineHeight = atlas.LineHeight() * scale * style.lineSpacing;
    const auto advance = [&](char32_t c) { return atlas.Find(c).advance * scale; };

    // Pass 1: line breaks. A break is stored as the index of the first character of the next line; the
    // character at a wrap point (a space) is dropped, a '\n' too.
    std::vector<StyledChar>& chars = out.chars;
    std::vector<float>& widths = out.lineWidths;
    size_t lineStart = 0;
    float width = 0;
    size_t lastSpace = std::string_view::npos;
    for (size_t k = 0; k < chars.size(); ++k) {
        const char32_t c = chars[k].codepoint;
        if (c == U'\n') {
            widths.push_back(width);
            chars[k].codepoint = 0;  // marks a line end
            lineStart = k + 1, width = 0, lastSpace = std::string_view::npos;
            continue;
        }
        const float a = advance(c);
        // Spaces never start a wrap and may hang over the edge. k > lineStart keeps at least one
        // character on a line, even in a box narrower than a glyph.
        if (style.wrap && width + a > box.width && k > lineStart && c != U' ') {
            // Breaks at the last space and measures both parts again. With advances of 10 and a
            // box of 45, "ab cd" overflows at 'd': the first line gets 20, and 'c' starts the next
            // with 10.
            if (lastSpace != std::string_view::npos) {
                chars[lastSpace].codepoint = 0;
                float w = 0;
                for (size_t j = lineStart; j < lastSpace; ++j) {
                    w += advance(chars[j].codepoint);
                }
                widths.push_back(w);
                lineStart = lastSpace + 1;
                width = 0;
                for (size_t j = lineStart; j < k; ++j) {
                    width += advance(chars[j].codepoint);
                }
                lastSpace = std::string_view::npos;
            }
            // A word wider than the box, alone on its line (or left so by the break above): break inside it.
            if (width + a > box.width && k > lineStart) {
                // With no space to turn into a mark, one is inserted before k. The extra step of k
                // follows the shifted character, whose advance is added below. lastSpace is npos
                // here, so no stored index goes stale.
                chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(k), StyledChar{0, chars[k].color});
                widths.push_back(width);
                lineStart = k + 1, width = 0;
                ++k;
            }
        }
        if (c == U' ') {
            lastSpace = k;
        }
        width += a;
    }
    // The last line has no mark. Empty text thus gives one line of width 0 and one line's height.
    widths.push_back(width);

    // Pass 2: quads, each line placed by its measured width.
    const float blockHeight = lineHeight * static_cast<float>(widths.size());
    float top = box.Top();
    if (style.vertical == VAlign::Middle) {
        // A box of height 100 and a block of 60 put the top at 80 above box.y, with 20 free on
        // both sides.
        top = box.y + (box.height + blockHeight) * 0.5f;
    } else if (style.vertical == VAlign::Bottom) {
        top = box.y + blockHeight;
    }
    const float ascent = atlas.Ascent() * scale;
    // Spreads the line height beyond ascent-to-descent evenly above and below; it turns negative
    // when lineSpacing squeezes lines below that height.
    const float pad = (lineHeight - (atlas.Ascent() - atlas.Descent()) * scale) * 0.5f;
    size_t line = 0;
    auto lineX = [&](size_t l) {
        switch (style.horizontal) {
            case HAlign::Left:
                return box.x;
            case HAlign::Center:
                return box.x + (box.width - widths[l]) * 0.5f;
            case HAlign::Right:
                return box.Right() - widths[l];
        }
        return box.x;
    };
    float penX = lineX(0);
    float baseline = top - pad - ascent;
    out.size = {0, blockHeight};
    for (const StyledChar& sc : chars) {
        if (sc.codepoint == 0) {
            ++line;
            penX = lineX(line);
            baseline -= lineHeight;
            continue;
        }
        const Glyph& g = atlas.Find(sc.codepoint);
        if (g.size.x > 0 && g.size.y > 0) {
            out.glyphs.push_back({{penX + g.offset.x * scale, baseline + g.offset.y * scale, g.size.x * scale,
                                   g.size.y * scale},
                                  g.uv,
                                  sc.color});
        }
        penX += g.advance * scale;
    }
    for (float w : widths) {
        out.size.x = std::max(out.size.x, w);
    }
}

float LayoutTextToFit(const GlyphAtlas& atlas, std::string_view text, Rect box, TextStyle style,
                      float minFontSize, TextLayoutResult& out) {
    constexpr float kStep = 0.9f;   // each try is this much smaller than the one before
    constexpr float kSlack = 0.5f;  // pixels of rounding a line or the block may exceed the box by
    // A style size below the minimum becomes the floor itself, so it is tried once and not
    // enlarged.
    const float floor = std::min(std::max(minFontSize, 1.f), style.fontSize);
    while (true) {
        LayoutText(atlas, text, box, style, out);
        const bool fits = out.size.x <= box.width + kSlack && out.size.y <= box.height + kSlack;
        if (fits || style.fontSize <= floor) {
            return style.fontSize;
        }
        // Every try wraps the text anew. The max ends the loop at the floor: from 32 with a
        // minimum of 30 the sizes are 32 and 30, not 28.8.
        style.fontSize = std::max(style.fontSize * kStep, floor);
    }
}

float MeasureText(const GlyphAtlas& atlas, std::string_view text, float fontSize, bool richText) {
    TextLayoutResult result;
    TextStyle style;
    style.fontSize = fontSize;
    style.richText = richText;
    // The default style does not wrap, so line ends come from the text alone and the huge box has
    // no effect on the width.
    LayoutText(atlas, text, {0, 0, 1e9f, 1e9f}, style, result);
    return result.size.x;
}

}  // namespace engine::render
