/*
 * Runs the JSON parser under the content limits and, on failure, adds its message to the shared
 * error list behind the file name.
 */
#include "engine/content/JsonFile.h"

#include "engine/content/ContentLimits.h"

namespace engine {

std::optional<nlohmann::json> ParseContentJson(std::string_view text, const std::string& file,
                                               ContentErrors& errors) {
    std::string error;
    auto json = ParseJsonText(text, ContentLimits::Json(), error);
    if (!json)
        errors.Add(file + ": " + error);
    return json;
}

}  // namespace engine
