#pragma once
// A set of pointers kept as a dense array with an index beside it: adding, removing and the membership test
// are O(1), iteration is a sweep over the array, and the order is the order of the operations alone (a
// removal moves the last element into the hole), never the order of addresses, so runs repeat exactly.
//
// The index allocates its nodes from a pool the set owns: once the set has held its largest number of
// elements, adding and removing allocate nothing. Adding or removing invalidates iterators; to change the set
// while walking it, walk a copy (Snapshot()).
#include <cstddef>
#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace RxECS::Core {

template <class T>
class DenseSet {
    static_assert(std::is_pointer_v<T>, "DenseSet holds pointers");

public:
    DenseSet() = default;
    DenseSet(const DenseSet&) = delete;
    DenseSet& operator=(const DenseSet&) = delete;

    // False when it was there already.
    bool Add(T item) {
        auto [at, added] = _index.try_emplace(item, _items.size());
        if (!added)
            return false;
        _items.push_back(item);
        return true;
    }
    // False when it was not there.
    bool Remove(T item) {
        auto at = _index.find(item);
        if (at == _index.end())
            return false;
        const std::size_t hole = at->second;
        _index.erase(at);
        const T last = _items.back();
        _items.pop_back();
        if (hole < _items.size()) {
            _items[hole] = last;
            _index.find(last)->second = hole;
        }
        return true;
    }
    bool Contains(T item) const { return _index.contains(item); }
    void Clear() {
        _items.clear();
        _index.clear();
    }

    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    auto begin() const { return _items.cbegin(); }
    auto end() const { return _items.cend(); }
    T operator[](std::size_t i) const { return _items[i]; }
    std::vector<T> Snapshot() const { return _items; }

private:
    std::vector<T> _items;
    std::pmr::unsynchronized_pool_resource _pool;
    std::pmr::unordered_map<T, std::size_t> _index{&_pool};
};

}  // namespace RxECS::Core
