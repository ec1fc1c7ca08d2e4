#pragma once
// A scene: an ordered set of root objects. The runtime owns its scenes; a scene owns its roots.
// Loading from content files is a separate layer that builds dormant trees and hands them to AddRoot;
// the persistent scene holds the objects marked to survive scene changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/RuntimeFwd.h"

namespace engine {

class SceneObject;

class Scene final : public EngineObject {
    ENGINE_TYPE(Scene, EngineObject)

public:
    ~Scene() override;

    std::string_view Name() const override { return _name; }
    bool IsPersistent() const { return _persistent; }
    // False once an unload was requested (its roots go at the end of the frame).
    bool IsLoaded() const { return !_unloadPending; }
    std::size_t RootCount() const { return _roots.size(); }
    SceneObject& Root(std::size_t index) const { return *_roots.at(index); }

    // Takes a dormant (or detached) tree as the last root; activates it when its root is active.
    SceneObject& AddRoot(std::unique_ptr<SceneObject> root);
    // Takes several trees as the last roots and activates them as one: the creation steps of every new
    // component of all of them first (in order), then the enable steps (how a loaded scene comes alive).
    void AddRoots(std::vector<std::unique_ptr<SceneObject>> roots);
    // The first root (then its descendants, by "/"-path) with that name, or null.
    SceneObject* Find(std::string_view path) const;

    Runtime& GetRuntime() const { return *_runtime; }

private:
    friend class Runtime;
    friend class SceneObject;
    Scene(Runtime& runtime, std::string name, bool persistent);

    void InsertRoot(std::unique_ptr<SceneObject> root, std::size_t index);
    std::unique_ptr<SceneObject> RemoveRoot(const SceneObject& root);
    std::size_t IndexOfRoot(const SceneObject& root) const;

    Runtime* _runtime;
    std::string _name;
    bool _persistent;
    bool _unloadPending = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace engine
