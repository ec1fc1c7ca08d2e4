#include "engine/reflect/ReadContext.h"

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
        default: {
            std::string text = value.dump();
            if (text.size() > 40)
                text = text.substr(0, 37) + "...";
            return text;
        }
    }
}

}  // namespace engine
