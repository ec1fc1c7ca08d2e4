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
        case nlohmann::json::value_t::string: {
            // Only the start of a long string is copied into the message.
            const auto& full = value.get_ref<const std::string&>();
            std::string text = nlohmann::json(full.substr(0, 40)).dump();
            if (text.size() > 40 || full.size() > 40)
                text = text.substr(0, 37) + "...";
            return text;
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
