#pragma once
// A named object pool: a component (on a scene object at the world origin) that owns its templates and
// the instances it made of them, and lends instances out between Spawn and Despawn. Other code finds it by
// name through Pools (engine/pool/Pools.h); it registers in its creation step and unregisters when destroyed.
//
//   auto* pool = engine::Pools::Get(runtime, "SpawnPool");
//   engine::Handle<engine::SceneObject> ball = pool->Spawn("Ball", zonePosition, engine::Quat::Identity());
//   pool->Despawn(*ball);
//
// Lifecycle of an instance: created (a copy of the template by Instantiate's copy routine) → spawned
// (active; placed at the given world pose under the given parent, or under the pool's object) → despawned
// (deactivated where it is: its parent is left alone) → spawned again by the next spawn of its template
// (re-parented, placed, its local scale reset to the template's, reactivated so its enable steps run again).
// The most recently despawned instance is reused first.
//
// Preloading happens in the pool's creation step: each template's `preload` instances are created active
// under the pool's object (their creation and enable steps run once) and then parked inactive, so anything
// spawned in an enable step of the same scene finds them ready. Templates added by code after the creation
// step preload at once.
//
// Destroying an instance from outside is fine: it drops out of the pool's lists (a destroy-pending instance
// already counts as gone, so it is never handed out again).
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"

namespace engine {

// One authored template of a pool.
struct PoolTemplate {
    std::string name;           // what Spawn(name) asks for
    AssetRef<Template> source;  // content: "template": "templates/ball.json"
    int preload = 0;            // instances made at start-up

    static void DescribeFields(FieldTable<PoolTemplate>& f) {
        f.Field("name", &PoolTemplate::name)
            .Field("template", &PoolTemplate::source)
            .Field("preload", &PoolTemplate::preload);
    }
};

class ObjectPool : public Component {
    ENGINE_TYPE(ObjectPool, Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    std::string poolName;  // the registered name; empty: the object's name
    std::vector<PoolTemplate> templates;

    static void DescribeFields(FieldTable<ObjectPool>& f) {
        f.Field("poolName", &ObjectPool::poolName).Field("templates", &ObjectPool::templates);
    }

    // --- templates made by code ----------------------------------------------------------------------------
    // Takes a dormant tree (runtime.CreateDormant) as a template. False (logged) for an empty or taken name.
    bool AddTemplate(std::string name, std::unique_ptr<SceneObject> dormantRoot, int preload = 0);
    bool AddTemplate(std::string name, AssetRef<Template> source, int preload = 0);

    // --- lending ----------------------------------------------------------------------------------------
    // An active instance at the world pose, under `parent` (null: under the pool's object). A name or
    // template the pool does not hold gives an empty handle and a logged error.
    Handle<SceneObject> Spawn(std::string_view templateName, Vec3 position, Quat rotation,
                              SceneObject* parent = nullptr);
    Handle<SceneObject> Spawn(const Template& source, Vec3 position, Quat rotation,
                              SceneObject* parent = nullptr);
    Handle<SceneObject> Spawn(const SceneObject& templateRoot, Vec3 position, Quat rotation,
                              SceneObject* parent = nullptr);
    // Deactivates a spawned instance and parks it for reuse; its parent stays. False (logged) for an object
    // that is not a spawned instance of this pool (a second despawn included).
    bool Despawn(SceneObject& instance);
    // Despawns every spawned instance, in spawn order per template.
    void DespawnAll();

    // --- queries ------------------------------------------------------------------------------------------
    bool IsSpawned(const SceneObject& instance);
    bool HasTemplate(std::string_view templateName) const;
    // Per template, in spawn (despawn) order; empty for an unknown name. Valid until the next pool call.
    std::span<const Handle<SceneObject>> Spawned(std::string_view templateName);
    std::span<const Handle<SceneObject>> Despawned(std::string_view templateName);
    // The name it registers under.
    std::string_view PoolName() const;

    // --- engine handlers --------------------------------------------------------------------------------
    void Awake() override;
    void OnDestroyed() override;

private:
    struct Slot {
        std::string name;
        std::shared_ptr<const Template> asset;  // a content template, or
        std::unique_ptr<SceneObject> owned;     // a code-made dormant tree
        int preload = 0;
        std::vector<Handle<SceneObject>> spawned;
        std::vector<Handle<SceneObject>> despawned;
        const SceneObject& Root() const { return asset ? asset->Root() : *owned; }
    };

    bool AddSlot(Slot slot);
    Slot* FindSlot(std::string_view name);
    Handle<SceneObject> SpawnFrom(Slot& slot, Vec3 position, Quat rotation, SceneObject* parent);
    // A fresh copy of the slot's template, attached inactive under `parent`; null (logged) if it cannot be
    // copied.
    SceneObject* CreateInstance(Slot& slot, SceneObject& parent);
    void Preload(Slot& slot);
    // Drops destroyed (or destroy-pending) instances from the lists.
    static void Prune(Slot& slot);

    std::vector<Slot> _slots;
    bool _awake = false;
    bool _registered = false;
};

}  // namespace engine
