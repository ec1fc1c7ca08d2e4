/*
 * Loads assets through the loader registered for their kind and remembers each outcome by asset
 * path. LoadEntry does the work: it looks in the cache, resolves the path, picks the loader,
 * guards against cycles, runs the loader and stores the result. A loader may request further
 * assets, so LoadEntry can run again inside itself, with _loading holding the paths in progress. A
 * root and the loaders must be set before the first load.
 */
#include "engine/content/Assets.h"

#include <algorithm>

#include "engine/content/JsonFile.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/JsonText.h"

namespace engine {

namespace {
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += (out.empty() ? "" : "\n") + l;
    return out;
}
}  // namespace

ContentError::ContentError(const ContentErrors& errors)
    : std::runtime_error(errors.Empty() ? std::string("content error") : JoinLines(errors.Messages())),
      messages(errors.Messages()) {}

// _file is built from _path, because assetPath has already been moved from by then. Throws
// std::logic_error when no root is set.
AssetLoad::AssetLoad(Runtime& runtime, Assets& assets, std::string assetPath, ContentErrors& errors)
    : _runtime(runtime),
      _assets(assets),
      _path(std::move(assetPath)),
      _file(assets.Root().DisplayPath(_path)),
      _errors(errors) {}

const ContentRoot& AssetLoad::Root() const {
    return _assets.Root();
}

std::optional<std::string> AssetLoad::ReadText() const {
    std::string error;
    auto text = Root().ReadText(_path, error);
    if (!text)
        Error(error);
    return text;
}

std::optional<nlohmann::json> AssetLoad::ReadJson() const {
    auto text = ReadText();
    if (!text)
        return std::nullopt;
    return ParseContentJson(*text, _file, _errors);
}

void Assets::SetRoot(const std::filesystem::path& dir) {
    // The new root is built before the old one is replaced, so a folder that is refused by
    // exception leaves the old root and cache in place.
    _root = std::make_unique<ContentRoot>(dir);
    _cache.clear();
}

const ContentRoot& Assets::Root() const {
    if (!_root)
        throw std::logic_error("no content root is set (Assets::SetRoot)");
    return *_root;
}

void Assets::RegisterLoader(ContentKind kind, Loader loader) {
    // emplace does not overwrite, so the first loader stays registered when a second one is
    // refused.
    if (!_loaders.emplace(kind, std::move(loader)).second)
        throw std::logic_error(std::string("a loader for ") + ContentKindName(kind) +
                               " assets is registered twice");
}

LoadedAsset Assets::LoadAny(std::string_view assetPath, ContentErrors& errors) {
    std::string why;
    const Entry* entry = LoadEntry(assetPath, errors, why);
    if (!entry) {
        if (!why.empty() && why.find("failed to load") == std::string::npos)
            errors.Add(Root().DisplayPath(assetPath) + ": " + why);
        return {};
    }
    return entry->asset;
}

const Assets::Entry* Assets::LoadEntry(std::string_view assetPath, ContentErrors& errors, std::string& why) {
    const std::string path(assetPath);
    if (auto it = _cache.find(path); it != _cache.end()) {
        if (it->second.failed) {
            why = "asset \"" + path + "\" failed to load";
            return nullptr;
        }
        return &it->second;
    }
    const ContentRoot& root = Root();
    // Failures from here to the cycle check are not cached, so each reference to such a path gets
    // the full reason again.
    if (const auto resolved = root.Resolve(path); !resolved.file) {
        why = CutForMessage(resolved.error, 300);  // the path is the content's own text
        return nullptr;
    }
    const ContentKind kind = ContentKindOf(path);
    const auto loader = _loaders.find(kind);
    if (loader == _loaders.end()) {
        why = "no loader reads " + std::string(ContentKindName(kind)) + " assets (\"" + CutForMessage(path) +
              "\")";
        return nullptr;
    }
    // The cache cannot reveal a cycle, since an entry is stored only after its loader returns. If
    // a loads b and b asks for a, the message ends in "a -> b -> a".
    if (std::find(_loading.begin(), _loading.end(), path) != _loading.end()) {
        std::string chain;
        for (const std::string& p : _loading)
            chain += p + " -> ";
        why = "asset \"" + path + "\" refers to itself: " + chain + path;
        return nullptr;
    }
    _loading.push_back(path);
    const std::size_t before = errors.Count();
    LoadedAsset asset;
    // Turning an exception into an error of this file lets the pop below run; a path left in
    // _loading would later be reported as a cycle.
    try {
        AssetLoad load(_runtime, *this, path, errors);
        asset = loader->second(load);
    } catch (const std::exception& e) {
        errors.Add(root.DisplayPath(path) + ": " + e.what());
        asset = {};
    }
    _loading.pop_back();
    Entry entry;
    // An asset returned along with new errors still counts as failed: 2 errors before and 3 after
    // discards it.
    entry.failed = !asset || errors.Count() > before;
    if (!entry.failed)
        entry.asset = std::move(asset);
    if (entry.failed && errors.Count() == before)
        errors.Add(root.DisplayPath(path) + ": could not be loaded");
    // Map nodes do not move, so the returned pointer survives later loads, until SetRoot clears
    // the cache.
    auto& stored = _cache[path] = std::move(entry);
    if (stored.failed) {
        why = "asset \"" + path + "\" failed to load";
        return nullptr;
    }
    return &stored;
}

}  // namespace engine
