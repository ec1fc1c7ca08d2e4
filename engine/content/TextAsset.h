#pragma once
// Text assets (content/text/): JSON or plain text that game code parses itself. A .json text asset is
// checked for JSON syntax when loaded, so a broken one is a content error like any other file.
//   const TextAsset& settings = LoadText(runtime, "text/graphicsSettings.json");
#include <functional>
#include <map>
#include <string>

#include "engine/content/Assets.h"

namespace engine {

// How game code reads particular text assets, so that loading one (and so `validate`) checks it the way
// the game will: a unit registers a check for each resource it parses; the check reports through
// load.Error(). `runtime.Holder<TextAssetChecks>()`.
//   checks.Register("text/graphicsSettings.json", [](const std::string& text, AssetLoad& load) {...});
class TextAssetChecks {
public:
    using Check = std::function<void(const std::string& text, AssetLoad& load)>;
    void Register(std::string assetPath, Check check) { _checks[std::move(assetPath)] = std::move(check); }
    const Check* Find(const std::string& assetPath) const {
        const auto it = _checks.find(assetPath);
        return it == _checks.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Check> _checks;
};

struct TextAsset {
    std::string path;
    std::string text;
};

LoadedAsset LoadTextAsset(AssetLoad& load);

// Throws ContentError when the asset is missing or broken.
const TextAsset& LoadText(Runtime& runtime, std::string_view assetPath);

}  // namespace engine
