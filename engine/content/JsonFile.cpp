#include "engine/content/JsonFile.h"

namespace engine {

std::optional<nlohmann::json> ParseContentJson(std::string_view text, const std::string& file,
                                               ContentErrors& errors) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is 1-based and points just past the offending character.
        const std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at ...: <what>"; keep <what>.
        std::string what = e.what();
        const auto colon = what.find(": ");
        if (colon != std::string::npos)
            what = what.substr(colon + 2);
        errors.Add(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                   ": JSON syntax error: " + what);
        return std::nullopt;
    }
}

}  // namespace engine
