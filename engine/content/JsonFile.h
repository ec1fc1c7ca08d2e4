#pragma once
// Parsing a content file's JSON with errors a designer can act on: the file, the line and the column.
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/ReadContext.h"

namespace engine {

// Parses `text` within the content limits (ContentLimits.h); on a syntax error, a number out of range or a
// file nested or sized beyond the limits adds "<file>: line L, column C: <what>" to `errors` and returns
// nullopt.
std::optional<nlohmann::json> ParseContentJson(std::string_view text, const std::string& file,
                                               ContentErrors& errors);

}  // namespace engine
