#include "engine/reflect/ReadContext.h"

#include "engine/reflect/JsonText.h"

namespace engine {

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array of " + std::to_string(value.size());
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::discarded:
            return "nothing";
        case nlohmann::json::value_t::string: {
            // Only the start of a long string is copied into the message, cut at a character boundary: a
            // string cut inside a UTF-8 sequence would make the library's dump throw.
            const auto& full = value.get_ref<const std::string&>();
            std::string start = CutForMessage(full, 43);
            if (start.size() < full.size())
                start.resize(start.size() - 3);  // the "..." comes after the quotes are cut off
            return CutForMessage(nlohmann::json(start).dump(), 40);
        }
        default: {
            std::string text = value.dump();
            if (text.size() > 40)
                text = text.substr(0, 37) + "...";
            return text;
        }
    }
}

}  // namespace engine
