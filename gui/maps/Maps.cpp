/*
 * Implements the key lookups of the colour and sprite maps as linear scans that log a miss and
 * still return a usable value.
 */
#include "core/OrvelLog.h"
#include "gui/maps/ColorsMap.h"
#include "gui/maps/SpritesMap.h"

namespace Orvel::UI {

engine::Color ColorsMap::GetColor(std::string_view id, std::optional<engine::Color> defaultColor) const {
    for (const auto& entry : _colorsMap) {
        if (entry.Id == id)
            return entry.Color;
    }
    // Logged even when the caller passes a default, so a default does not silence the error.
    Orvel::Utils::OrvelLog::LogError("No color with key: " + std::string(id), this);
    return defaultColor.value_or(engine::Color::White());
}

std::string SpritesMap::GetSprite(std::string_view id) const {
    for (const auto& entry : _spritesMap) {
        if (entry.Id == id)
            return entry.Sprite;
    }
    Orvel::Utils::OrvelLog::LogWarningFormat("No sprite with key: {0}", id);
    return {};
}

}  // namespace Orvel::UI
