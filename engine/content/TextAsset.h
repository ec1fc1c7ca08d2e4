#pragma once
// Text assets (content/text/): JSON or plain text that game code parses itself. A .json text asset is
// checked for JSON syntax when loaded, so a broken one is a content error like any other file.
//   const TextAsset& settings = LoadText(runtime, "text/graphicsSettings.json");
#include <string>

#include "engine/content/Assets.h"

namespace engine {

struct TextAsset {
    std::string path;
    std::string text;
};

LoadedAsset LoadTextAsset(AssetLoad& load);

// Throws ContentError when the asset is missing or broken.
const TextAsset& LoadText(Runtime& runtime, std::string_view assetPath);

}  // namespace engine
