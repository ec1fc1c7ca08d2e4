/*
 * Lends out copies of template trees and takes them back for reuse, which saves copying a tree for
 * every spawn. Each slot holds one named template and two lists of handles, spawned and despawned,
 * and an instance moves between them as it is lent and returned. The Spawn overloads only find the
 * slot; SpawnFrom reuses a despawned instance or has CreateInstance make a copy. Instances can be
 * destroyed from outside the pool, so lending, returning and querying first prune dead handles
 * from the lists they use.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/pool/Pools.h"

namespace engine {

namespace {
// Walks up the parents because an instance that is not marked itself may hang under an ancestor
// that is about to be destroyed, and must not be lent again. An empty handle skips the loop and
// counts as gone too.
bool Gone(const Handle<SceneObject>& h) {
    for (const SceneObject* o = h.Get(); o; o = o->Parent()) {
        if (o->IsDestroyPending())
            return true;
    }
    return !h;
}
}  // namespace

std::string_view ObjectPool::PoolName() const {
    return poolName.empty() ? GetObject().Name() : std::string_view(poolName);
}

// --- templates -------------------------------------------------------------------------------------------

bool ObjectPool::AddTemplate(std::string name, std::unique_ptr<SceneObject> dormantRoot, int preload) {
    // The call owns the tree from the start, so a refused tree is destroyed, whether it is refused
    // here or in AddSlot.
    if (!dormantRoot || !dormantRoot->IsDormant()) {
        GetRuntime().Log().Error(
            "Pool \"" + std::string(PoolName()) + "\": template \"" + name + "\" must be a dormant tree",
            this);
        return false;
    }
    Slot slot;
    slot.name = std::move(name);
    slot.owned = std::move(dormantRoot);
    slot.preload = preload;
    return AddSlot(std::move(slot));
}

bool ObjectPool::AddTemplate(std::string name, AssetRef<Template> source, int preload) {
    if (!source) {
        GetRuntime().Log().Error(
            "Pool \"" + std::string(PoolName()) + "\": template \"" + name + "\" refers to no template asset",
            this);
        return false;
    }
    Slot slot;
    slot.name = std::move(name);
    slot.asset = source.Shared();
    slot.preload = preload;
    return AddSlot(std::move(slot));
}

// Both AddTemplate overloads end here. Names must be unique because FindSlot returns the first
// match, so a second slot of the same name could not be reached by it. A negative preload does not
// refuse the template: -3 is logged and becomes 0, and the slot is kept.
bool ObjectPool::AddSlot(Slot slot) {
    const std::string prefix = "Pool \"" + std::string(PoolName()) + "\": ";
    if (slot.name.empty()) {
        GetRuntime().Log().Error(prefix + "a template has no name", this);
        return false;
    }
    if (FindSlot(slot.name)) {
        GetRuntime().Log().Error(
            prefix + "template \"" + slot.name + "\" is listed twice; the second is ignored", this);
        return false;
    }
    if (slot.preload < 0) {
        GetRuntime().Log().Error(prefix + "template \"" + slot.name + "\" has a negative preload (" +
                                     std::to_string(slot.preload) + "); nothing is preloaded",
                                 this);
        slot.preload = 0;
    }
    _slots.push_back(std::move(slot));
    // Before Awake has set the flag a slot is only stored, and Awake preloads it; a template added
    // later is preloaded here.
    if (_awake)
        Preload(_slots.back());
    return true;
}

ObjectPool::Slot* ObjectPool::FindSlot(std::string_view name) {
    for (Slot& s : _slots) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

bool ObjectPool::HasTemplate(std::string_view templateName) const {
    return std::any_of(_slots.begin(), _slots.end(), [&](const Slot& s) { return s.name == templateName; });
}

// --- lifecycle ---------------------------------------------------------------------------------------------

void ObjectPool::Awake() {
    auto* pools = GetRuntime().Holder<Pools>();
    _registered = pools && pools->Register(std::string(PoolName()), *this);
    for (const PoolTemplate& t : templates)
        AddTemplate(t.name, t.source, t.preload);
    _awake = true;
    for (std::size_t i = 0; i < _slots.size(); ++i)
        Preload(_slots[i]);
}

void ObjectPool::OnDestroyed() {
    if (!_registered)
        return;
    if (auto* pools = GetRuntime().FindHolder<Pools>())
        pools->Unregister(*this);
    _registered = false;
}

// Copies go under the pool's own object and end up on the despawned list. A copy that its own
// handlers destroy is skipped and not replaced, so a preload of 3 may leave 2 ready.
void ObjectPool::Preload(Slot& slot) {
    const std::string name = slot.name;
    for (int i = 0; i < slot.preload; ++i) {
        SceneObject* instance = CreateInstance(slot, GetObject());
        // CreateInstance has logged the failure; stopping here avoids repeating the same error for
        // every copy still due.
        if (!instance)
            return;
        Handle<SceneObject> handle(instance);
        // Its creation and enable steps run now, its disable step at once after.
        instance->SetActive(true);
        // The handlers may have added templates (moving the slots) or destroyed the instance.
        Slot* current = FindSlot(name);
        if (!current || Gone(handle))
            continue;
        current->despawned.push_back(handle);
        handle->SetActive(false);
    }
}

// --- lending -----------------------------------------------------------------------------------------------

Handle<SceneObject> ObjectPool::Spawn(std::string_view templateName, Vec3 position, Quat rotation,
                                      SceneObject* parent) {
    Slot* slot = FindSlot(templateName);
    if (!slot) {
        GetRuntime().Log().Error(
            "Pool \"" + std::string(PoolName()) + "\" has no template \"" + std::string(templateName) + "\"",
            this);
        return {};
    }
    return SpawnFrom(*slot, position, rotation, parent);
}

Handle<SceneObject> ObjectPool::Spawn(const Template& source, Vec3 position, Quat rotation,
                                      SceneObject* parent) {
    // Matches the asset by address, not by name or path. A slot added with its own dormant tree
    // has no asset and cannot match.
    for (Slot& s : _slots) {
        if (s.asset.get() == &source)
            return SpawnFrom(s, position, rotation, parent);
    }
    GetRuntime().Log().Error(
        "Pool \"" + std::string(PoolName()) + "\" does not hold the template " + source.AssetPath(), this);
    return {};
}

Handle<SceneObject> ObjectPool::Spawn(const SceneObject& templateRoot, Vec3 position, Quat rotation,
                                      SceneObject* parent) {
    for (Slot& s : _slots) {
        if (&s.Root() == &templateRoot)
            return SpawnFrom(s, position, rotation, parent);
    }
    GetRuntime().Log().Error("Pool \"" + std::string(PoolName()) + "\" does not hold the template \"" +
                                 std::string(templateRoot.Name()) + "\"",
                             this);
    return {};
}

SceneObject* ObjectPool::CreateInstance(Slot& slot, SceneObject& parent) {
    std::unique_ptr<SceneObject> copy;
    try {
        copy = CopyTree(GetRuntime(), slot.Root());
    } catch (const std::exception& e) {
        GetRuntime().Log().Error("Pool \"" + std::string(PoolName()) + "\": cannot copy template \"" +
                                     slot.name + "\": " + e.what(),
                                 this);
        return nullptr;
    }
    // Attached inactive, so that it is placed before any of its handlers runs.
    copy->SetActive(false);
    return &parent.AddChild(std::move(copy));
}

// Takes the most recently returned instance first: after A and then B were despawned, B is reused.
// Activation comes last, so the enable steps run with the parent, position and rotation already
// set. The handle is empty when a needed copy fails.
Handle<SceneObject> ObjectPool::SpawnFrom(Slot& slot, Vec3 position, Quat rotation, SceneObject* parent) {
    Prune(slot);
    SceneObject& under = parent ? *parent : GetObject();
    Handle<SceneObject> instance;
    if (!slot.despawned.empty()) {
        instance = slot.despawned.back();
        slot.despawned.pop_back();
        instance->SetParent(&under, false);
        // The last borrower may have changed the scale, so it goes back to the template's;
        // position and rotation are set below for new and reused instances alike. Other state is
        // not reset here.
        instance->GetTransform().SetLocalScale(slot.Root().GetTransform().LocalScale());
    } else {
        instance = Handle<SceneObject>(CreateInstance(slot, under));
        if (!instance)
            return {};
    }
    instance->GetTransform().SetPositionAndRotation(position, rotation);
    // Listed before activation: its enable steps already see it as spawned.
    slot.spawned.push_back(instance);
    instance->SetActive(true);
    return instance;
}

// The instance keeps its current parent until it is spawned again, so if that parent is destroyed
// meanwhile, Prune drops the instance. Despawning twice logs an error and returns false, since the
// second call finds it on no spawned list.
bool ObjectPool::Despawn(SceneObject& instance) {
    for (Slot& slot : _slots) {
        Prune(slot);
        auto it = std::find_if(slot.spawned.begin(), slot.spawned.end(),
                               [&](const Handle<SceneObject>& h) { return h.Get() == &instance; });
        if (it == slot.spawned.end())
            continue;
        Handle<SceneObject> handle = *it;
        // The lists change before the disable step, so handlers already see the instance as
        // despawned. The slot is not touched after SetActive, because a handler may add templates
        // and move the slots.
        slot.spawned.erase(it);
        slot.despawned.push_back(handle);
        instance.SetActive(false);
        return true;
    }
    GetRuntime().Log().Error("Pool \"" + std::string(PoolName()) + "\": \"" + std::string(instance.Name()) +
                                 "\" is not a spawned instance of this pool",
                             this);
    return false;
}

void ObjectPool::DespawnAll() {
    std::vector<Handle<SceneObject>> all;
    for (Slot& slot : _slots) {
        Prune(slot);
        // Copied out because each Despawn below erases from the spawned list itself.
        all.insert(all.end(), slot.spawned.begin(), slot.spawned.end());
    }
    // A disable step may despawn or destroy others meanwhile: only those still spawned are despawned.
    for (const Handle<SceneObject>& h : all) {
        if (!Gone(h) && IsSpawned(*h))
            Despawn(*h);
    }
}

// --- queries
// -------------------------------------------------------------------------------------------------

void ObjectPool::Prune(Slot& slot) {
    std::erase_if(slot.spawned, Gone);
    std::erase_if(slot.despawned, Gone);
}

bool ObjectPool::IsSpawned(const SceneObject& instance) {
    for (Slot& slot : _slots) {
        Prune(slot);
        for (const Handle<SceneObject>& h : slot.spawned) {
            if (h.Get() == &instance)
                return true;
        }
    }
    return false;
}

// The span views the slot's own list, so a later spawn, despawn or pruning query can change or
// invalidate it; copy the handles before doing any of these in a loop. An unknown name gives an
// empty span and logs nothing.
std::span<const Handle<SceneObject>> ObjectPool::Spawned(std::string_view templateName) {
    Slot* slot = FindSlot(templateName);
    if (!slot)
        return {};
    Prune(*slot);
    return slot->spawned;
}

std::span<const Handle<SceneObject>> ObjectPool::Despawned(std::string_view templateName) {
    Slot* slot = FindSlot(templateName);
    if (!slot)
        return {};
    Prune(*slot);
    return slot->despawned;
}

}  // namespace engine
