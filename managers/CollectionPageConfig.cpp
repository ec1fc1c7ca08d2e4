#include "managers/CollectionPageConfig.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Orvel::HyperCasualTemplate::Configs {

std::int32_t CollectionPageConfig::GetSkinItemPrice(std::int32_t unlockedSkinItemsNumber) const {
    if (skinPrices.empty())
        throw std::out_of_range("CollectionPageConfig.GetSkinItemPrice: the page has no skinPrices");
    const auto last = static_cast<std::int64_t>(skinPrices.size()) - 1;
    // A negative count cannot come from counting unlocked items; it reads the first price rather than
    // indexing before the list.
    const auto index = std::clamp<std::int64_t>(unlockedSkinItemsNumber, 0, last);
    return skinPrices[static_cast<std::size_t>(index)];
}

}  // namespace Orvel::HyperCasualTemplate::Configs
