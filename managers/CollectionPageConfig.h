#pragma once
// One page of the skin collection, authored in records/ (type "CollectionPageConfig"): its skins in display
// order and the price ladder of the page.
//
// `preview` is the asset path of the skin's preview sprite under sprites/; it is kept as a path here (the
// collection only carries it through to CollectionItem.Preview) so the record does not depend on the
// renderer's sprite loader. The skin's look in play is `material` (a material asset path; empty keeps the
// ball template's own material) tinted with `color` (its "_Color"); `name` is the skin's display and
// preview-file name. The preview sprites are rendered from the same look (`wobblecrash render-previews`).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::HyperCasualTemplate::Configs {

struct SkinItemConfig {
    std::string name;
    std::string preview;
    std::int32_t weight = 0;
    std::string material;
    engine::Color color;

    static void DescribeFields(engine::FieldTable<SkinItemConfig>& f) {
        f.Field("name", &SkinItemConfig::name)
            .Field("preview", &SkinItemConfig::preview)
            .Field("weight", &SkinItemConfig::weight)
            .Field("material", &SkinItemConfig::material)
            .Field("color", &SkinItemConfig::color);
    }
};

struct CollectionPageConfig {
    std::vector<SkinItemConfig> skinItemConfigs;
    std::vector<std::int32_t> skinPrices;

    // The price of the next skin bought on this page: skinPrices[min(unlocked, count - 1)], so a page past
    // the end of its ladder keeps charging its last price. Throws std::out_of_range when the page has no
    // prices at all.
    std::int32_t GetSkinItemPrice(std::int32_t unlockedSkinItemsNumber) const;

    static void DescribeFields(engine::FieldTable<CollectionPageConfig>& f) {
        f.Field("skinItemConfigs", &CollectionPageConfig::skinItemConfigs)
            .Field("skinPrices", &CollectionPageConfig::skinPrices);
    }
};

}  // namespace Orvel::HyperCasualTemplate::Configs
