/*
 * Builds one object tree in a single pass through TreeLoader and wraps it as a shared Template
 * asset.
 */
#include "engine/content/Template.h"

#include "engine/content/TreeLoader.h"

namespace engine {

std::unique_ptr<SceneObject> BuildDormantTree(Runtime& runtime, const nlohmann::json& root,
                                              const std::string& file, ContentErrors& errors) {
    TreeLoader loader(runtime, file, errors);
    loader.AddRoot(root, "");
    // The largest budget builds the whole tree now, so `root` is needed only during this call.
    loader.Step(static_cast<std::size_t>(-1));
    if (!loader.Finish())
        return nullptr;
    auto roots = loader.TakeRoots();
    return roots.empty() ? nullptr : std::move(roots.front());
}

LoadedAsset LoadTemplate(AssetLoad& load) {
    const auto json = load.ReadJson();
    if (!json)
        return {};
    auto root = BuildDormantTree(load.GetRuntime(), *json, load.File(), load.Errors());
    // The reasons are already in the load's error list; the empty result just signals failure.
    if (!root)
        return {};
    return LoadedAsset::Of<Template>(std::make_shared<const Template>(load.AssetPath(), std::move(root)),
                                     "template");
}

}  // namespace engine
