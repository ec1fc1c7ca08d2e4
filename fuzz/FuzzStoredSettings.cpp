// libFuzzer target: stored settings text as the game reads it back: the player's skin list through the
// player-data manager's parsing, and the graphics-settings text through the quality manager's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/GraphicsSettings.h"
#include "managers/SkinItemsData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto items = Orvel::HyperCasualTemplate::Managers::ParseSkinItems(text, error)) {
        // What parses must write back as a list of the same length.
        const std::string again = Orvel::HyperCasualTemplate::Managers::SerializeSkinItems(*items);
        if (Orvel::HyperCasualTemplate::Managers::ParseSkinItems(again, error)->size() != items->size())
            __builtin_trap();
    }
    try {
        Orvel::GameGraphics::GraphicsSettings::Parse(text, "graphicsSettings");
    } catch (const Orvel::GameGraphics::GraphicsSettingsError&) {
    }
    return 0;
}
