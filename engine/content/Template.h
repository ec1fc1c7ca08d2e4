#pragma once
// A template: a dormant object tree loaded from a templates/ or levels/ file (one root object). Its
// components are constructed and their fields set, but it is in no scene, runs no lifecycle step and is
// invisible to searches. Instantiate copies it. Templates are assets (cached per runtime, shared).
#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Template {
public:
    Template(std::string assetPath, std::unique_ptr<SceneObject> root)
        : _path(std::move(assetPath)), _root(std::move(root)) {}
    const std::string& AssetPath() const { return _path; }
    const SceneObject& Root() const { return *_root; }
    std::string_view Name() const { return _root->Name(); }

private:
    std::string _path;
    std::unique_ptr<SceneObject> _root;
};

// The loader of templates/ and levels/ files (installed by RegisterEngineContentTypes).
LoadedAsset LoadTemplate(AssetLoad& load);

// Builds the dormant tree of one object JSON (a template file's root) with full error reporting; null when
// the JSON has any error. For tools and tests that hold JSON in memory.
std::unique_ptr<SceneObject> BuildDormantTree(Runtime& runtime, const nlohmann::json& root,
                                              const std::string& file, ContentErrors& errors);

}  // namespace engine
