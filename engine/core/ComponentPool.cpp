/*
 * Carves component slots out of large chunks and recycles them through a free list. Allocate
 * prefers a freed slot, then the untouched tail of the newest chunk, and calls Grow only when both
 * are used up. ComponentPools owns the pools until its destructor orphans them; from then on each
 * pool deletes itself once no slot is live.
 */
#include "engine/core/ComponentPool.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define WC_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WC_POOL_ASAN 1
#endif
#endif

#if defined(WC_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#define WC_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define WC_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define WC_POOL_POISON(p, n) ((void)(p), (void)(n))
#define WC_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {
#if defined(WC_POOL_ASAN)
constexpr std::size_t kRedZone = 16;
#else
constexpr std::size_t kRedZone = 0;
#endif

// Rounds n up to a multiple of `to`: 40 to 16 gives 55 / 16 * 16 = 48.
std::size_t RoundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}
}  // namespace

ComponentPool::ComponentPool(std::size_t objectSize, std::size_t alignment)
    : _objectSize(objectSize),
      _alignment(std::max(alignment, kChunkAlignment)),
      _stride(RoundUp(objectSize + kRedZone, alignment)) {}

ComponentPool::~ComponentPool() {
    for (const Chunk& chunk : _chunks) {
        // The allocator must get the memory back unpoisoned.
        WC_POOL_UNPOISON(chunk.memory, chunk.bytes);
        ::operator delete(chunk.memory, std::align_val_t(_alignment));
    }
}

void ComponentPool::Grow() {
    const std::size_t maxSlots = std::max<std::size_t>(1, kMaxChunkBytes / _stride);
    // Matches the current capacity, so the total goes 16, 32, 64 until the byte limit; a stride
    // above that limit gets one slot per chunk.
    const std::size_t slots = std::min(std::max(kFirstChunkSlots, _capacity), maxSlots);
    const std::size_t bytes = slots * _stride;
    // Everything that can fail comes first, so a failed growth leaves the pool as it was.
    _free.reserve(_capacity + slots);
    _chunks.reserve(_chunks.size() + 1);
    auto* memory = static_cast<std::byte*>(::operator new(bytes, std::align_val_t(_alignment)));
    WC_POOL_POISON(memory, bytes);
    _chunks.push_back({memory, bytes});
    _next = memory;
    _end = memory + bytes;
    _capacity += slots;
}

void* ComponentPool::Allocate() {
    void* slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        // Chunk sizes are whole multiples of the stride, so _next lands exactly on _end.
        if (_next == _end)
            Grow();
        slot = _next;
        _next += _stride;
    }
    WC_POOL_UNPOISON(slot, _objectSize);
    ++_live;
    return slot;
}

void ComponentPool::Free(void* slot) {
    WC_POOL_POISON(slot, _objectSize);
    _free.push_back(slot);
    --_live;
    // No member may be touched after this.
    if (_orphaned && _live == 0)
        delete this;
}

void ComponentPool::Orphan() {
    _orphaned = true;
    if (_live == 0)
        delete this;
}

ComponentPools::~ComponentPools() {
    for (auto& [type, pool] : _pools)
        pool.release()->Orphan();
}

ComponentPool& ComponentPools::For(std::type_index type, std::size_t size, std::size_t alignment) {
    // A new entry starts null, and stays so for a later retry if creating the pool throws.
    auto& pool = _pools[type];
    if (!pool)
        pool = std::make_unique<ComponentPool>(size, alignment);
    return *pool;
}

}  // namespace engine
