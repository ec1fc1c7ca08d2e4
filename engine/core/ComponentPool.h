#pragma once
// Component storage: every component lives in its runtime's pool for its exact type, so components of one
// type sit side by side in memory in creation order. The per-frame dispatch walks the update lists in
// creation order, which for a scene of many similar components is a near-sequential sweep over a few
// pools instead of a random walk over the heap.
//
// A pool hands out fixed-size slots from chunks that grow geometrically up to kMaxChunkBytes, and reuses
// freed slots (last freed first). Chunks are kept until the pool ends: memory stays at its high-water mark,
// and destroying and spawning in steady gameplay never allocates. The free list's capacity is reserved with
// each chunk, so freeing never allocates either.
//
// Pools belong to the Runtime (ComponentPools). A component that outlives its runtime (a dormant tree kept
// by its creator) keeps its pool alive: the runtime orphans pools that still hold components, and the last
// component freed deletes the pool.
//
// In sanitizer builds free slots are poisoned and every slot is followed by a poisoned red zone, so
// use-after-free and overflows of a pooled component are still reported.
#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class ComponentPool {
public:
    ComponentPool(std::size_t objectSize, std::size_t alignment);
    ~ComponentPool();
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    // Uninitialised storage for one object of the pool's type.
    void* Allocate();
    // Returns a slot whose object has been destroyed. Deletes an orphaned pool when its last slot comes back.
    void Free(void* slot);
    // The owner lets go: the pool is deleted now if empty, else when its last slot is freed.
    void Orphan();

    std::size_t LiveCount() const { return _live; }
    std::size_t Capacity() const { return _capacity; }
    std::size_t SlotStride() const { return _stride; }

    static constexpr std::size_t kFirstChunkSlots = 16;
    static constexpr std::size_t kMaxChunkBytes = 256 * 1024;
    // Chunks start on a cache line; slots within are packed at the type's own alignment.
    static constexpr std::size_t kChunkAlignment = 64;

private:
    struct Chunk {
        std::byte* memory;
        std::size_t bytes;
    };
    void Grow();

    std::size_t _objectSize;
    std::size_t _alignment;
    std::size_t _stride;
    std::vector<Chunk> _chunks;
    std::vector<void*> _free;
    std::byte* _next = nullptr;  // the untouched part of the newest chunk
    std::byte* _end = nullptr;
    std::size_t _capacity = 0;
    std::size_t _live = 0;
    bool _orphaned = false;
};

// The runtime's pools, one per exact component type.
class ComponentPools {
public:
    ComponentPools() = default;
    ~ComponentPools();
    ComponentPools(const ComponentPools&) = delete;
    ComponentPools& operator=(const ComponentPools&) = delete;

    template <class T>
    ComponentPool& For() {
        return For(std::type_index(typeid(T)), sizeof(T), alignof(T));
    }
    // Null when no component of that type was ever made by this runtime.
    template <class T>
    const ComponentPool* Find() const {
        const auto it = _pools.find(std::type_index(typeid(T)));
        return it == _pools.end() ? nullptr : it->second.get();
    }

private:
    ComponentPool& For(std::type_index type, std::size_t size, std::size_t alignment);

    std::unordered_map<std::type_index, std::unique_ptr<ComponentPool>> _pools;
};

}  // namespace engine
