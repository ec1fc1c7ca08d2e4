#pragma once
// A minimal pool of scene objects keyed by template, for UI elements created and recycled in code (not
// through the named object pools). Free copies wait inactive under the pool's parent; the last one returned
// is handed out first; the pool grows by one copy whenever it is empty and never destroys a copy.
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Orvel::Gui::GuiPool {

class Pool : public std::enable_shared_from_this<Pool> {
public:
    Pool(const engine::SceneObject& prefab, engine::SceneObject& parent);

    engine::SceneObject* Spawn();
    // Spawns, moves the copy under `parent` with a reset local pose, and with `saveOffests` copies the
    // template's rectangle offsets; returns the copy's T (null when it has none).
    template <class T>
    T* SpawnInParent(engine::SceneObject& parent, bool saveOffests) {
        engine::SceneObject* copy = SpawnPlaced(parent, saveOffests);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    // Logs "Trying to unspawn object from another pool" for a copy this pool did not hand out.
    void Unspawn(engine::SceneObject& copy);
    void Allocate(int count);

    std::size_t FreeCount() const { return _freeObjects.size(); }
    std::size_t SpawnedCount() const { return _spawnedObjects.size(); }

private:
    engine::SceneObject* SpawnPlaced(engine::SceneObject& parent, bool saveOffests);
    static void ResetPose(engine::SceneObject& object);

    engine::Handle<engine::SceneObject> _prefab;
    engine::Handle<engine::SceneObject> _parent;
    std::vector<engine::Handle<engine::SceneObject>> _freeObjects;
    std::vector<engine::Handle<engine::SceneObject>> _spawnedObjects;
};

// Added to every copy: the pool that made it.
class PoolComponent : public engine::Component {
    ENGINE_TYPE(PoolComponent, engine::Component)

public:
    std::weak_ptr<Pool> OwnerPool;
    void Unspawn();
};

}  // namespace Orvel::Gui::GuiPool
