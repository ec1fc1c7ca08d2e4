#pragma once
// The world's records (bodies, shapes, joints), indexed by slot, in chunks of kChunk side by side. A record
// never moves once made (Bullet keeps pointers into it: the rigid body, the shape's user data), as in a
// deque; unlike libstdc++'s deque, which gives a record over 512 bytes a heap block of its own, a chunk
// holds many, so the bodies Bullet walks every step are near each other in memory. Internal to
// engine/physics.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine::physics_internal {

template <class T, std::size_t kChunk = 64>
class RecordStore {
public:
    T& operator[](std::size_t slot) { return (*_chunks[slot / kChunk])[slot % kChunk]; }
    const T& operator[](std::size_t slot) const { return (*_chunks[slot / kChunk])[slot % kChunk]; }
    std::size_t size() const { return _size; }

    // A fresh record at the end (a chunk's records are made with the chunk).
    T& emplace_back() {
        if (_size == _chunks.size() * kChunk)
            _chunks.push_back(std::make_unique<std::array<T, kChunk>>());
        return (*this)[_size++];
    }

    template <class Store, class Record>
    class Iterator {
    public:
        Iterator(Store* store, std::size_t slot) : _store(store), _slot(slot) {}
        Record& operator*() const { return (*_store)[_slot]; }
        Record* operator->() const { return &(*_store)[_slot]; }
        Iterator& operator++() {
            ++_slot;
            return *this;
        }
        bool operator==(const Iterator& other) const { return _slot == other._slot; }

    private:
        Store* _store;
        std::size_t _slot;
    };
    using iterator = Iterator<RecordStore, T>;
    using const_iterator = Iterator<const RecordStore, const T>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, _size}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, _size}; }

private:
    std::vector<std::unique_ptr<std::array<T, kChunk>>> _chunks;
    std::size_t _size = 0;
};

}  // namespace engine::physics_internal
