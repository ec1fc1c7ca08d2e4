/*
 * Moves copies of one template between a free list and a spawned list. Spawn takes from the back
 * of the free list, calling Allocate when it is empty, and Unspawn puts the copy back at the end.
 * A copy is in one list at a time, so a second Unspawn of the same copy is reported as an error.
 */
#include "gui/pool/Pool.h"

#include <algorithm>

#include "core/OrvelLog.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace Orvel::Gui::GuiPool {

Pool::Pool(const engine::SceneObject& prefab, engine::SceneObject& parent)
    : _prefab(const_cast<engine::SceneObject*>(&prefab)), _parent(&parent) {}

void Pool::ResetPose(engine::SceneObject& object) {
    object.GetTransform().ResetLocalPose();
}

void Pool::Allocate(int count) {
    auto* prefab = _prefab.Get();
    auto* parent = _parent.Get();
    if (!prefab || !parent)
        return;
    for (int i = 0; i < count; ++i) {
        auto tree = engine::CopyTree(parent->GetRuntime(), *prefab);
        // Deactivated before it joins the parent, so the copy is not active there while it is
        // being set up.
        tree->SetActive(false);
        auto& copy = parent->AddChild(std::move(tree));
        ResetPose(copy);
        // weak_from_this gives a usable pointer only if a shared_ptr owns the pool, so create
        // pools with make_shared.
        copy.AddComponent<PoolComponent>().OwnerPool = weak_from_this();
        _freeObjects.emplace_back(&copy);
    }
}

engine::SceneObject* Pool::Spawn() {
    // Free copies can be destroyed from outside; dropping their dead handles guarantees that
    // back() below yields a live object.
    std::erase_if(_freeObjects, [](const auto& h) { return !h; });
    if (_freeObjects.empty())
        Allocate(1);
    // Still empty when the template or the parent is gone, as Allocate then adds nothing.
    if (_freeObjects.empty())
        return nullptr;
    engine::SceneObject* copy = _freeObjects.back().Get();
    _freeObjects.pop_back();
    _spawnedObjects.emplace_back(copy);
    copy->SetActive(true);
    return copy;
}

engine::SceneObject* Pool::SpawnPlaced(engine::SceneObject& parent, bool saveOffests) {
    engine::SceneObject* copy = Spawn();
    if (!copy)
        return nullptr;
    copy->SetParent(&parent, false);
    ResetPose(*copy);
    auto* rect = engine::ui::RectOf(*copy);
    auto* prefabRect = _prefab ? engine::ui::RectOf(*_prefab) : nullptr;
    if (saveOffests && rect && prefabRect) {
        // Written after ResetPose, so the template's offsets are the last values set.
        rect->SetOffsetMin(prefabRect->OffsetMin());
        rect->SetOffsetMax(prefabRect->OffsetMax());
    }
    return copy;
}

void Pool::Unspawn(engine::SceneObject& copy) {
    auto it = std::find_if(_spawnedObjects.begin(), _spawnedObjects.end(),
                           [&copy](const auto& h) { return h.Get() == &copy; });
    if (it == _spawnedObjects.end()) {
        Orvel::Utils::OrvelLog::LogError("Trying to unspawn object from another pool", &copy);
        return;
    }
    _spawnedObjects.erase(it);
    if (auto* parent = _parent.Get())
        copy.SetParent(parent, false);
    ResetPose(copy);
    copy.SetActive(false);
    _freeObjects.emplace_back(&copy);
}

void PoolComponent::Unspawn() {
    if (auto pool = OwnerPool.lock())
        pool->Unspawn(GetObject());
}

}  // namespace Orvel::Gui::GuiPool
