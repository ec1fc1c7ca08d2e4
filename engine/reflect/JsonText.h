#pragma once
// Reading JSON text that comes from outside the program (content files, scripted input, stored settings)
// with bounds: a nesting limit (a value nested 10^5 levels deep would overflow the stack in every
// recursive walk over it), an optional limit on array lengths, and every exception of the JSON library
// turned into one message "line L, column C: <what>". Nothing here throws.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    // Arrays and objects inside each other; the outermost value is level 1.
    std::size_t maxDepth = 64;
    // Elements of any one array; 0 means no limit.
    std::size_t maxArrayLength = 0;
};

// Parses `text`; on failure returns nullopt and sets `error` ("line 3, column 9: ...").
std::optional<nlohmann::json> ParseJsonText(std::string_view text, const JsonLimits& limits,
                                            std::string& error);
// The same for readers that keep the members' order.
std::optional<nlohmann::ordered_json> ParseOrderedJsonText(std::string_view text, const JsonLimits& limits,
                                                           std::string& error);

// Checks only the limits (no parse); on a violation sets `error` and returns false.
bool CheckJsonLimits(std::string_view text, const JsonLimits& limits, std::string& error);

// At most `maxChars` characters of `text` for a message, cut with "..." when longer.
std::string CutForMessage(std::string_view text, std::size_t maxChars = 60);

}  // namespace engine
