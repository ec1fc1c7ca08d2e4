#pragma once
// Rich-text colour runs: "<color=#RRGGBB>", "<color=#RRGGBBAA>" and the names red, white, black, green,
// blue, yellow, orange open a colour, "</color>" closes the innermost one. <b>, </b>, <i>, </i> are
// accepted and dropped (one font face). Anything else that looks like a tag is shown as written, and so is
// a "</color>" with nothing open.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine::ui {

// One stretch of visible characters in one colour: bytes [begin, end) of the source string.
struct TextRun {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Fills `out` (cleared first) with the runs of `text`. Without `rich`, one run of the base colour.
void ParseColorRuns(std::string_view text, Color base, bool rich, std::vector<TextRun>& out);

// The visible characters (tags removed).
std::string VisibleText(std::string_view text, const std::vector<TextRun>& runs);

}  // namespace engine::ui
