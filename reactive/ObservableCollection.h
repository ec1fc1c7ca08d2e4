#pragma once
// A list whose changes are announced as event streams: additions and insertions (ObserveAdd), removals
// (ObserveRemove), replacements (ObserveReplace), moves (ObserveMove), Clear/Reset (ObserveReset) and every
// change of Count (ObserveCountChanged, after the matching change event). Events are raised after the list
// has changed, so a subscriber sees the new contents. A bad index fails with std::out_of_range naming the
// operation, the index and the count; nothing changes then.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "reactive/Subject.h"
#include "reactive/Unit.h"

namespace rx {

template <typename T>
struct CollectionAddEvent {
    std::size_t index;
    T value;
};
template <typename T>
struct CollectionRemoveEvent {
    std::size_t index;
    T value;
};
template <typename T>
struct CollectionReplaceEvent {
    std::size_t index;
    T oldValue;
    T newValue;
};
template <typename T>
struct CollectionMoveEvent {
    std::size_t oldIndex;
    std::size_t newIndex;
    T value;
};

template <typename T>
class ObservableCollection {
public:
    ObservableCollection() = default;
    explicit ObservableCollection(std::vector<T> items) : _items(std::move(items)) {}
    ObservableCollection(const ObservableCollection&) = delete;
    ObservableCollection& operator=(const ObservableCollection&) = delete;

    std::size_t Count() const { return _items.size(); }
    const T& operator[](std::size_t index) const {
        Check("operator[]", index, _items.size(), _items.size());
        return _items[index];
    }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    const std::vector<T>& Items() const { return _items; }
    std::ptrdiff_t IndexOf(const T& value) const {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (_items[i] == value)
                return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }

    void Add(T value) { Insert(_items.size(), std::move(value)); }
    void Insert(std::size_t index, T value) {
        Check("Insert", index, _items.size() + 1, _items.size());
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), value);
        _add.OnNext({index, std::move(value)});
        _count.OnNext(_items.size());
    }
    void RemoveAt(std::size_t index) {
        Check("RemoveAt", index, _items.size(), _items.size());
        T removed = std::move(_items[index]);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        _remove.OnNext({index, std::move(removed)});
        _count.OnNext(_items.size());
    }
    // Removes the first element equal to `value`; false when there is none.
    bool Remove(const T& value) {
        const auto index = IndexOf(value);
        if (index < 0)
            return false;
        RemoveAt(static_cast<std::size_t>(index));
        return true;
    }
    void Replace(std::size_t index, T value) {
        Check("Replace", index, _items.size(), _items.size());
        T old = std::exchange(_items[index], value);
        _replace.OnNext({index, std::move(old), std::move(value)});
    }
    void Move(std::size_t oldIndex, std::size_t newIndex) {
        Check("Move", oldIndex, _items.size(), _items.size());
        Check("Move", newIndex, _items.size(), _items.size());
        T value = std::move(_items[oldIndex]);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(oldIndex));
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(newIndex), value);
        _move.OnNext({oldIndex, newIndex, std::move(value)});
    }
    // Removes everything; raises Reset, then a count change if the count was not 0 already.
    void Clear() {
        const bool hadItems = !_items.empty();
        _items.clear();
        _reset.OnNext(Unit{});
        if (hadItems)
            _count.OnNext(0);
    }
    void Reset() { Clear(); }

    const EventStream<CollectionAddEvent<T>>& ObserveAdd() const { return _add; }
    const EventStream<CollectionRemoveEvent<T>>& ObserveRemove() const { return _remove; }
    const EventStream<CollectionReplaceEvent<T>>& ObserveReplace() const { return _replace; }
    const EventStream<CollectionMoveEvent<T>>& ObserveMove() const { return _move; }
    const EventStream<Unit>& ObserveReset() const { return _reset; }
    const EventStream<std::size_t>& ObserveCountChanged() const { return _count; }

private:
    static void Check(const char* operation, std::size_t index, std::size_t limit, std::size_t count) {
        if (index >= limit) {
            throw std::out_of_range(std::string("ObservableCollection::") + operation + ": index " +
                                    std::to_string(index) + " is out of range (count " +
                                    std::to_string(count) + ")");
        }
    }

    std::vector<T> _items;
    Subject<CollectionAddEvent<T>> _add;
    Subject<CollectionRemoveEvent<T>> _remove;
    Subject<CollectionReplaceEvent<T>> _replace;
    Subject<CollectionMoveEvent<T>> _move;
    Subject<Unit> _reset;
    Subject<std::size_t> _count;
};

}  // namespace rx
