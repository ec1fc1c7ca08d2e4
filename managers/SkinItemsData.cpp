/*
 * Converts unlock flags to JSON text and back. Reading checks in stages, first syntax, then the
 * outer array, then each element, and the first failure fills error and returns nullopt, so a
 * caller gets the whole list or none of it. Both directions keep the order, since position is what
 * ties a flag to its skin.
 */
#include "managers/SkinItemsData.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonText.h"

namespace Orvel::HyperCasualTemplate::Managers {

std::string SerializeSkinItems(const std::vector<SkinItemData>& items) {
    // Created explicitly as an array: a default json value is null, so an empty list would be
    // stored as "null" instead of "[]" and ParseSkinItems would refuse it.
    nlohmann::json array = nlohmann::json::array();
    for (const SkinItemData& item : items)
        array.push_back({{"IsUnlocked", item.IsUnlocked}});
    return array.dump();
}

std::optional<std::vector<SkinItemData>> ParseSkinItems(std::string_view text, std::string& error) {
    // Stored text is outside input: parsed within the nesting limit, every library error a message.
    std::string why;
    const std::optional<nlohmann::json> parsed = engine::ParseJsonText(text, engine::JsonLimits{}, why);
    if (!parsed) {
        error = "not valid JSON (" + why + ")";
        return std::nullopt;
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_array()) {
        error = std::string("expected a JSON array, found ") + json.type_name();
        return std::nullopt;
    }
    std::vector<SkinItemData> items;
    items.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& element = json[i];
        const auto where = "element " + std::to_string(i) + ": ";
        if (!element.is_object()) {
            error = where + "expected an object, found " + element.type_name();
            return std::nullopt;
        }
        const auto flag = element.find("IsUnlocked");
        // No conversion is attempted: for [{"IsUnlocked":true},{"IsUnlocked":1}] the error begins
        // with "element 1: " because counting starts at 0.
        if (flag == element.end() || !flag->is_boolean()) {
            error = where + "\"IsUnlocked\" is missing or not a boolean";
            return std::nullopt;
        }
        items.push_back({flag->get<bool>()});
    }
    // An empty array gives an empty list, not nullopt; error is left untouched on success.
    return items;
}

}  // namespace Orvel::HyperCasualTemplate::Managers
