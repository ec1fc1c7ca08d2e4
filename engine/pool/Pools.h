#pragma once
// The named pools of one runtime (a runtime holder): a pool registers its name in its creation step and
// unregisters when it is destroyed, so code finds it with `Pools::Get(runtime, "SpawnPool")` (or
// `Pools::Get("SpawnPool")` on the current runtime) from any enable step of the same scene on.
//
// Names are unique among live pools: a second pool that claims a taken name logs an error and stays
// unregistered (the first one keeps the name). A destroyed pool's entry reads as empty at once (weak
// handle), even before it unregisters.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/RuntimeFwd.h"

namespace engine {

class ObjectPool;

class Pools {
public:
    explicit Pools(Runtime& runtime) : _runtime(runtime) {}

    // The live pool with that name, or null.
    static ObjectPool* Get(Runtime& runtime, std::string_view name);
    static ObjectPool* Get(std::string_view name);

    ObjectPool* Find(std::string_view name) const;
    // False (with a logged error) when a live pool holds the name already.
    bool Register(std::string name, ObjectPool& pool);
    void Unregister(const ObjectPool& pool);
    std::size_t Count() const;

private:
    struct Entry {
        std::string name;
        Handle<ObjectPool> pool;
    };
    Runtime& _runtime;
    std::vector<Entry> _entries;
};

}  // namespace engine
