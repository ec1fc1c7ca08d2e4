/*
 * Finds pools by name in a flat list of weak handles. Find passes over entries whose pool is gone,
 * and Register and Unregister erase them on the way, so a dead pool never blocks its name.
 */
#include "engine/pool/Pools.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"

namespace engine {

ObjectPool* Pools::Get(Runtime& runtime, std::string_view name) {
    // A runtime with no Pools holder answers like an unknown name: null.
    const Pools* pools = runtime.FindHolder<Pools>();
    return pools ? pools->Find(name) : nullptr;
}

ObjectPool* Pools::Get(std::string_view name) {
    return Get(Runtime::Current(), name);
}

ObjectPool* Pools::Find(std::string_view name) const {
    for (const Entry& e : _entries) {
        if (e.name == name && e.pool)
            return e.pool.Get();
    }
    return nullptr;
}

bool Pools::Register(std::string name, ObjectPool& pool) {
    std::erase_if(_entries, [](const Entry& e) { return !e.pool; });
    if (ObjectPool* holder = Find(name)) {
        if (holder != &pool)
            _runtime.Log().Error("Pool \"" + name + "\" exists already; the pool on \"" +
                                     std::string(pool.GetObject().Name()) + "\" is not registered",
                                 &pool);
        // Registering the same pool again under its name succeeds without adding a second entry.
        return holder == &pool;
    }
    _entries.push_back({std::move(name), Handle<ObjectPool>(pool)});
    return true;
}

void Pools::Unregister(const ObjectPool& pool) {
    // Matches by address, not by name, so a pool that was refused a name cannot remove the entry
    // of the one holding it.
    std::erase_if(_entries, [&](const Entry& e) { return !e.pool || e.pool.Get() == &pool; });
}

std::size_t Pools::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return bool(e.pool); }));
}

}  // namespace engine
