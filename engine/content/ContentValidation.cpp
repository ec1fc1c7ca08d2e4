/*
 * Walks a content root and hands each file to the reader for its kind: the scene index reader, the
 * scene check or the loader registered in Assets. Problems are collected in `errors` instead of
 * ending the walk, so one run covers many files; only a missing scene index stops it early. The
 * counts say how many files were looked at or passed over, not how many were good, so the verdict
 * lies in `errors`. Loaders have to be registered before the call, since a kind without one is
 * only counted.
 */
#include "engine/content/ContentValidation.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Runtime.h"

namespace engine {

ValidationResult ValidateContent(Runtime& runtime, ContentErrors& errors) {
    Assets& assets = *runtime.Holder<Assets>();
    const ContentRoot& root = assets.Root();
    ValidationResult result;
    // The layer table comes first: objects in every other file name their layers from it.
    if (!root.HasSceneIndex()) {
        errors.Add(root.DisplayPath("scenes/index.json") +
                   ": missing: the folder is not a content root (it has no scene index)");
        return result;
    }
    std::vector<std::string> problems;
    std::vector<std::string> paths = root.List("", {}, &problems);
    for (std::string& p : problems)
        errors.Add(std::move(p));
    // Stable, so the sorted order survives within both groups: levels/a.json, physics/b.json,
    // scenes/index.json becomes physics/b.json, levels/a.json, scenes/index.json.
    std::stable_partition(paths.begin(), paths.end(),
                          [](const std::string& p) { return ContentKindOf(p) == ContentKind::Physics; });
    for (const std::string& path : paths) {
        // Files directly in the root and notes anywhere (README.md) are for people, not the game.
        if (path.find('/') == std::string::npos || path.ends_with(".md"))
            continue;
        const ContentKind kind = ContentKindOf(path);
        if (kind == ContentKind::Unknown) {
            errors.Add(root.DisplayPath(path) +
                       ": not in a content folder (scenes, templates, levels, records, "
                       "materials, sprites, sounds, text, physics)");
            ++result.checked;
            continue;
        }
        if (kind == ContentKind::Scene) {
            if (path == "scenes/index.json")
                ReadSceneIndex(runtime, errors);
            else
                CheckSceneFile(runtime, path, errors);
            ++result.checked;
            continue;
        }
        if (!assets.HasLoader(kind)) {
            ++result.skipped;
            const std::string name = ContentKindName(kind);
            if (std::find(result.skippedKinds.begin(), result.skippedKinds.end(), name) ==
                result.skippedKinds.end())
                result.skippedKinds.push_back(name);
            continue;
        }
        assets.LoadAny(path, errors);
        ++result.checked;
    }
    return result;
}

}  // namespace engine
