/*
 * Splits a string into coloured byte ranges and joins those ranges back into plain text.
 * ParseColorRuns scans for tags, asks ParseColorValue for each opened colour, and keeps the open
 * colours on a stack whose top colours the next stretch. The runs hold offsets and no characters,
 * so VisibleText must be given the same string they were parsed from.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <optional>
#include <string>

namespace engine::ui {

namespace {
std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// Names match in lower case only, while hex digits may be either case. A name or a six-digit value
// takes `baseAlpha`; eight digits bring their own alpha. Any other form gives nullopt, which makes
// the caller show the tag as text.
std::optional<Color> ParseColorValue(std::string_view v, float baseAlpha) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 7> kNamed{{{"red", {1, 0, 0, 1}},
                                                  {"white", {1, 1, 1, 1}},
                                                  {"black", {0, 0, 0, 1}},
                                                  {"green", {0, 1, 0, 1}},
                                                  {"blue", {0, 0, 1, 1}},
                                                  {"yellow", {1, 0.92f, 0.016f, 1}},
                                                  {"orange", {1, 0.647f, 0, 1}}}};
    for (const Named& n : kNamed) {
        if (v == n.name)
            return Color{n.color.r, n.color.g, n.color.b, baseAlpha};
    }
    if (v.size() != 7 && v.size() != 9)
        return std::nullopt;
    if (v[0] != '#')
        return std::nullopt;
    float ch[4] = {0, 0, 0, baseAlpha};
    // The accepted lengths are odd, so `i + 2` stays inside the string. "#FF8000" runs with i = 0,
    // 2, 4 and gives 1, 128/255 (about 0.5) and 0.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        const auto hi = HexDigit(v[i + 1]);
        const auto lo = HexDigit(v[i + 2]);
        if (!hi || !lo)
            return std::nullopt;
        ch[i / 2] = static_cast<float>(*hi * 16 + *lo) / 255.f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}
}  // namespace

void ParseColorRuns(std::string_view text, Color base, bool rich, std::vector<TextRun>& out) {
    out.clear();
    // A fixed-depth colour stack: deeper nesting than this keeps the innermost colour of the limit.
    std::array<Color, 16> stack{};
    std::size_t depth = 0;
    auto current = [&] { return depth ? stack[depth - 1] : base; };
    auto emit = [&](std::size_t b, std::size_t e) {
        if (e <= b)
            return;
        const Color c = current();
        if (!out.empty() && out.back().end == b && out.back().color == c)
            out.back().end = static_cast<std::uint32_t>(e);
        else
            out.push_back({static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(e), c});
    };
    std::size_t start = 0;
    std::size_t i = 0;
    while (rich && i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // With no '>' left, no later tag can close either, so the rest is plain text for the final
        // emit.
        const std::size_t close = text.find('>', i);
        if (close == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool consumed = true;
        std::optional<Color> opened;
        if (tag.starts_with("color=")) {
            // Alpha comes from the text's base colour, not from the enclosing tag.
            opened = ParseColorValue(tag.substr(6), base.a);
            consumed = opened.has_value();
        } else if (tag == "/color") {
            consumed = depth > 0;
        } else {
            consumed = tag == "b" || tag == "/b" || tag == "i" || tag == "/i";
        }
        if (!consumed) {
            // Steps past the '<' alone, since a real tag may begin before that '>'. In "a<x<b>c"
            // the tag "x<b" is refused, then "<b>" is found, leaving the runs [0,3) and [6,7).
            ++i;
            continue;
        }
        // Must come before the stack changes: the text ahead of a tag keeps the colour that was
        // current there.
        emit(start, i);
        if (opened) {
            if (depth < stack.size())
                stack[depth++] = *opened;
            else
                stack[depth - 1] = *opened;
        } else if (tag == "/color") {
            --depth;
        }
        i = close + 1;
        start = i;
    }
    emit(start, text.size());
}

std::string VisibleText(std::string_view text, const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs)
        s.append(text.substr(r.begin, r.end - r.begin));
    return s;
}

}  // namespace engine::ui
