/*
 * Loads text files as assets, applying a JSON syntax check and any check registered for the path
 * before the text is accepted.
 */
#include "engine/content/TextAsset.h"

#include "engine/content/JsonFile.h"
#include "engine/core/Runtime.h"

namespace engine {

LoadedAsset LoadTextAsset(AssetLoad& load) {
    auto text = load.ReadText();
    if (!text)
        return {};
    const std::string& p = load.AssetPath();
    // The size test keeps the subtraction from wrapping on short paths. The parsed JSON is
    // discarded; only success counts.
    if (p.size() >= 5 && p.compare(p.size() - 5, 5, ".json") == 0 &&
        !ParseContentJson(*text, load.File(), load.Errors()))
        return {};
    const std::size_t before = load.Errors().Count();
    if (const TextAssetChecks* checks = load.GetRuntime().FindHolder<TextAssetChecks>()) {
        if (const TextAssetChecks::Check* check = checks->Find(p))
            (*check)(*text, load);
    }
    // Checks return nothing, so a grown error count is how their failure is noticed.
    if (load.Errors().Count() > before)
        return {};
    return LoadedAsset::Of<TextAsset>(std::make_shared<const TextAsset>(TextAsset{p, std::move(*text)}),
                                      "text");
}

const TextAsset& LoadText(Runtime& runtime, std::string_view assetPath) {
    return *runtime.Holder<Assets>()->Load<TextAsset>(assetPath);
}

}  // namespace engine
