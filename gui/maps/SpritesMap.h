#pragma once
// Images named by string keys set in the editor (sprites by content name). The first exact match wins; a
// miss logs the warning "No sprite with key: <key>" and answers no image (an empty name).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::UI {

struct SpriteData {
    std::string Id;
    std::string Sprite;
    static void DescribeFields(engine::FieldTable<SpriteData>& f) {
        f.Field("Id", &SpriteData::Id).Field("Sprite", &SpriteData::Sprite);
    }
};

class SpritesMap : public engine::Component {
    ENGINE_TYPE(SpritesMap, engine::Component)

public:
    std::vector<SpriteData> _spritesMap;

    // The sprite's content name, or "" when the key is missing.
    std::string GetSprite(std::string_view id) const;
    std::string operator[](std::string_view id) const { return GetSprite(id); }

    static void DescribeFields(engine::FieldTable<SpritesMap>& f) {
        f.Field("_spritesMap", &SpritesMap::_spritesMap);
    }
};

}  // namespace Orvel::UI
