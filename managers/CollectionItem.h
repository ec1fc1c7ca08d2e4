#pragma once
// One skin of the collection. Items are shared: the pages of CCollection.Items and CCollection.SelectedItem
// refer to the same objects, so a purchase that unlocks an item is seen everywhere at once.
#include <cstdint>
#include <string>

#include "core/Random.h"
#include "engine/math/Vector.h"

namespace Orvel::HyperCasualTemplate::Managers {

struct CollectionItem final : Tarnwick::Common::Extensions::IWeighted {
    // Position in the flat list of every skin of every page, page by page: the index of its flag in
    // CData.SkinItemsData.
    std::int32_t Id = 0;
    std::string Name;
    std::string Preview;      // the preview sprite's asset path
    std::int32_t weight = 0;  // weight in the weighted draw of a purchase
    bool IsUnlocked = false;
    // The look of the player's balls while this skin is selected: a material asset path (empty: the ball
    // template's own) and the colour put on its "_Color".
    std::string Material;
    engine::Color Color;

    std::int32_t Weight() const override { return weight; }
};

}  // namespace Orvel::HyperCasualTemplate::Managers
