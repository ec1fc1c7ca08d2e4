#pragma once
// Assets of one Runtime (`runtime.Holder<Assets>()`): the content root, the loaders by content kind, and the
// cache of what was loaded. Loaders are plug-ins: each kind of asset (templates and levels here, records,
// and materials, sprites and sounds from their own folders) registers one function that reads a file and
// returns the asset; the cache keeps it for the runtime's life, so every reference to the same asset path
// shares one object. A file that fails to load is remembered as failed (its errors are reported once).
//
//   assets.RegisterLoader(ContentKind::Material, [](AssetLoad& load) -> LoadedAsset {
//       auto json = load.ReadJson();
//       if (!json) return {};
//       return LoadedAsset::Of(std::make_shared<Material>(...));
//   });
//   std::shared_ptr<const Template> t = assets.Load<Template>("templates/ball.json");  // throws ContentError
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/ContentRoot.h"
#include "engine/core/RuntimeFwd.h"
#include "engine/core/TypeInfo.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

class Assets;

// Content could not be loaded; what() holds every message, one per line.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const ContentErrors& errors);
    std::vector<std::string> messages;
};

struct LoadedAsset {
    std::shared_ptr<const void> value;
    std::type_index type = typeid(void);
    std::string typeName;  // for "expected a Template, the file holds a CoreConfig"

    template <class T>
    static LoadedAsset Of(std::shared_ptr<const T> v, std::string typeName = TypeNameOf<T>()) {
        return {std::move(v), typeid(T), std::move(typeName)};
    }
    explicit operator bool() const { return value != nullptr; }
};

// What a loader gets: where the file is and where its errors go.
class AssetLoad {
public:
    AssetLoad(Runtime& runtime, Assets& assets, std::string assetPath, ContentErrors& errors);

    Runtime& GetRuntime() const { return _runtime; }
    Assets& GetAssets() const { return _assets; }
    const ContentRoot& Root() const;
    const std::string& AssetPath() const { return _path; }
    // How messages name the file.
    const std::string& File() const { return _file; }
    ContentErrors& Errors() const { return _errors; }
    void Error(std::string_view message) const { _errors.Add(_file + ": " + std::string(message)); }

    std::optional<std::string> ReadText() const;
    std::optional<nlohmann::json> ReadJson() const;

private:
    Runtime& _runtime;
    Assets& _assets;
    std::string _path;
    std::string _file;
    ContentErrors& _errors;
};

class Assets {
public:
    using Loader = std::function<LoadedAsset(AssetLoad&)>;

    explicit Assets(Runtime& runtime) : _runtime(runtime) {}

    // The content root every asset path is relative to. Replacing it empties the cache.
    void SetRoot(const std::filesystem::path& dir);
    bool HasRoot() const { return _root != nullptr; }
    // Throws std::logic_error when no root is set.
    const ContentRoot& Root() const;

    // One loader per kind; registering a kind twice is a programming error.
    void RegisterLoader(ContentKind kind, Loader loader);
    bool HasLoader(ContentKind kind) const { return _loaders.count(kind) != 0; }

    // Loads (or finds in the cache) any asset, whatever its type; null with errors added on failure.
    // `errors` receives the file's own errors the first time it fails.
    LoadedAsset LoadAny(std::string_view assetPath, ContentErrors& errors);

    // The asset at `assetPath` as a T. On failure adds errors and returns null: the reason at the
    // referencing site `ctx` ("expected a template asset, ...", "asset ... does not exist") and the file's
    // own errors once.
    template <class T>
    std::shared_ptr<const T> Load(std::string_view assetPath, ReadContext& ctx);
    // The same for code: throws ContentError with every message.
    template <class T>
    std::shared_ptr<const T> Load(std::string_view assetPath);

    std::size_t CachedCount() const { return _cache.size(); }

private:
    struct Entry {
        LoadedAsset asset;
        bool failed = false;
    };
    const Entry* LoadEntry(std::string_view assetPath, ContentErrors& errors, std::string& why);

    Runtime& _runtime;
    std::unique_ptr<ContentRoot> _root;
    std::map<ContentKind, Loader> _loaders;
    std::map<std::string, Entry, std::less<>> _cache;
    std::vector<std::string> _loading;  // the files being loaded, outermost first (for cycles)
};

template <class T>
std::shared_ptr<const T> Assets::Load(std::string_view assetPath, ReadContext& ctx) {
    std::string why;
    const Entry* entry = LoadEntry(assetPath, ctx.Errors(), why);
    if (!entry) {
        ctx.Error(why);
        return nullptr;
    }
    if (entry->asset.type != std::type_index(typeid(T))) {
        ctx.Error("asset \"" + std::string(assetPath) + "\" holds a " + entry->asset.typeName +
                  ", expected a " + TypeNameOf<T>());
        return nullptr;
    }
    return std::static_pointer_cast<const T>(entry->asset.value);
}

template <class T>
std::shared_ptr<const T> Assets::Load(std::string_view assetPath) {
    ContentErrors errors;
    ReadContext ctx("asset request", errors);
    auto value = Load<T>(assetPath, ctx);
    if (!value)
        throw ContentError(errors);
    return value;
}

}  // namespace engine
