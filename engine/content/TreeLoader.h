#pragma once
// Builds dormant object trees from the JSON of a scene or template file, in two passes:
//   1. objects, transforms and components are created and their fields read, in file order (depth first,
//      parents before children: the creation order is the scene order). Step() builds a fixed number of
//      objects per call so a scene can load over several frames with real progress.
//   2. Finish() resolves the references that name objects of the same file by path ("Root/Panel/Button"),
//      now that every object exists.
// Errors name the file and the JSON path. A file with any error yields no objects (TakeRoots is empty).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentTypes.h"
#include "engine/content/ReadServices.h"

namespace engine {

class TreeLoader {
public:
    TreeLoader(Runtime& runtime, std::string file, ContentErrors& errors);
    TreeLoader(const TreeLoader&) = delete;
    TreeLoader& operator=(const TreeLoader&) = delete;

    // Queues one root object; `object` must outlive the loader. `jsonPath` is its JSON pointer ("" for a
    // template file, "/roots/0" in a scene).
    void AddRoot(const nlohmann::json& object, std::string jsonPath);
    // Builds up to `budget` objects; true when every queued object is built.
    bool Step(std::size_t budget);
    std::size_t Built() const { return _built; }
    std::size_t Total() const { return _total; }
    // Resolves references (written only when the file has no errors). True when the file loaded cleanly.
    bool Finish();
    bool Failed() const { return _errors.Count() > _errorsAtStart; }
    // The finished dormant roots; empty when the file failed.
    std::vector<std::unique_ptr<SceneObject>> TakeRoots();

    // For reference codecs: resolve `objectPath` once the tree exists. `resolve` gets the object, whether it
    // may write (false when the file already has errors: only check) and a place for its error text.
    using Resolver = std::function<bool(SceneObject& target, bool write, std::string& error)>;
    void Defer(const ReadContext& ctx, std::string objectPath, Resolver resolve);

    Runtime& GetRuntime() const { return _runtime; }
    const ComponentTypes& Types() const { return *_types; }
    const std::string& File() const { return _file; }

private:
    struct Work {
        const nlohmann::json* json;
        SceneObject* parent;
        std::string jsonPath;
        std::string parentPath;
    };
    struct Deferred {
        std::string where;  // "file: /json/path"
        std::string objectPath;
        Resolver resolve;
    };
    void Build(const Work& work);
    void ReadComponents(SceneObject& object, const nlohmann::json& list, ReadContext& ctx);
    SceneObject* Lookup(const std::string& path, std::string& error) const;

    Runtime& _runtime;
    const ComponentTypes* _types;
    std::string _file;
    ContentErrors& _errors;
    std::size_t _errorsAtStart;
    ReadServices _services;
    std::vector<Work> _stack;  // next object on top
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::map<std::string, std::vector<SceneObject*>, std::less<>> _byPath;
    std::vector<Deferred> _deferred;
    std::size_t _built = 0;
    std::size_t _total = 0;
};

// The "/"-joined names from the tree's root to `object` ("Level/Enemies/Grunt").
std::string ObjectPathOf(const SceneObject& object);

}  // namespace engine
