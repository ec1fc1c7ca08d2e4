#pragma once
// The player's unlock flags, one per configured skin in skin-id order, and their stored text under
// "SkinItemsData": a compact JSON array of {"IsUnlocked": bool} objects, e.g.
// [{"IsUnlocked":true},{"IsUnlocked":false}]. Reading accepts any JSON array of such objects (members other
// than "IsUnlocked" are ignored); anything else is refused with the reason.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel::HyperCasualTemplate::Managers {

struct SkinItemData {
    bool IsUnlocked = false;
    bool operator==(const SkinItemData&) const = default;
};

std::string SerializeSkinItems(const std::vector<SkinItemData>& items);

// The flags, or nullopt with `error` naming what is wrong ("element 2: \"IsUnlocked\" is not a boolean").
std::optional<std::vector<SkinItemData>> ParseSkinItems(std::string_view text, std::string& error);

}  // namespace Orvel::HyperCasualTemplate::Managers
