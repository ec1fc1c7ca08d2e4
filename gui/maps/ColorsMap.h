#pragma once
// Colours named by string keys set in the editor. Lookups scan in editor order; the first exact
// (case-sensitive) match wins. A miss logs "No color with key: <key>" and answers the default, else white.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::UI {

struct ColorData {
    std::string Id;
    engine::Color Color = engine::Color::White();
    static void DescribeFields(engine::FieldTable<ColorData>& f) {
        f.Field("Id", &ColorData::Id).Field("Color", &ColorData::Color);
    }
};

class ColorsMap : public engine::Component {
    ENGINE_TYPE(ColorsMap, engine::Component)

public:
    std::vector<ColorData> _colorsMap;

    engine::Color GetColor(std::string_view id,
                           std::optional<engine::Color> defaultColor = std::nullopt) const;
    engine::Color operator[](std::string_view id) const { return GetColor(id); }

    static void DescribeFields(engine::FieldTable<ColorsMap>& f) {
        f.Field("_colorsMap", &ColorsMap::_colorsMap);
    }
};

}  // namespace Orvel::UI
