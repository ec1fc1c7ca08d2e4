/*
 * Finds or creates the pool for a template and routes spawn and unspawn requests to it. Spawn goes
 * through GetPool, which goes through Instance, so the first request builds the manager and the
 * pool. Unspawn needs no template: the PoolComponent on the copy leads back to its pool.
 */
#include "gui/pool/GuiPoolManager.h"

#include "engine/core/Runtime.h"
#include "gui/pool/IPoolable.h"

namespace Orvel::Gui::GuiPool {

GuiPoolManager& GuiPoolManager::Instance(engine::Runtime& runtime) {
    auto* holder = runtime.Holder<InstanceHolder>();
    if (!holder)
        throw std::logic_error("GuiPoolManager is gone: the runtime is shutting down");
    if (!holder->instance) {
        auto& object = runtime.CreateObject("GuiPoolManager");
        holder->instance = engine::Handle<GuiPoolManager>(&object.AddComponent<GuiPoolManager>());
    }
    return *holder->instance;
}

Pool& GuiPoolManager::GetPool(engine::Runtime& runtime, const engine::SceneObject& prefab) {
    auto& self = Instance(runtime);
    // A new key gets a null pointer here, which the next step fills; later calls with the same
    // template object find that pool.
    auto& slot = self._pools[&prefab];
    if (!slot)
        slot = std::make_shared<Pool>(prefab, self.GetObject());
    return *slot;
}

engine::SceneObject* GuiPoolManager::Spawn(engine::Runtime& runtime, const engine::SceneObject& prefab) {
    return GetPool(runtime, prefab).Spawn();
}

void GuiPoolManager::Unspawn(engine::SceneObject& copy) {
    // The expired test matters because PoolComponent::Unspawn does nothing once its pool is gone,
    // which would leave the copy in the scene.
    auto* component = copy.GetComponent<PoolComponent>();
    if (component && !component->OwnerPool.expired())
        component->Unspawn();
    else
        copy.GetRuntime().Destroy(copy);
}

namespace {
template <class F>
void ForEachPoolable(engine::SceneObject& root, F&& fn) {
    for (auto* poolable : root.GetComponentsInChildren<IPoolable>(true))
        fn(*poolable);
}
}  // namespace

void PoolableUtils::NotifySpawn(engine::SceneObject& root) {
    ForEachPoolable(root, [](IPoolable& p) { p.OnSpawn(); });
}

void PoolableUtils::NotifyUnspawn(engine::SceneObject& root) {
    ForEachPoolable(root, [](IPoolable& p) { p.OnUnspawn(); });
}

}  // namespace Orvel::Gui::GuiPool
