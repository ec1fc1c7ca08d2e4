#pragma once
// An ordered list of callbacks that can be added to and removed from by handle, and invoked on a snapshot:
// callbacks added or removed during an invocation take effect from the next one; one that throws ends the
// invocation and the exception reaches the invoker. The same callable may be added more than once.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Orvel::Common {

template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Callback fn) {
        const Id id = _nextId++;
        _items.push_back({id, std::make_shared<Callback>(std::move(fn))});
        return id;
    }
    // Removes the callback added under `id`; an unknown id does nothing.
    void Remove(Id id) {
        std::erase_if(_items, [id](const Item& i) { return i.id == id; });
    }
    void Clear() { _items.clear(); }
    bool Empty() const { return _items.empty(); }
    std::size_t Count() const { return _items.size(); }

    void Invoke(Args... args) const {
        if (_items.empty())
            return;
        const std::vector<Item> snapshot = _items;
        for (const Item& item : snapshot)
            (*item.fn)(args...);
    }

private:
    struct Item {
        Id id;
        std::shared_ptr<Callback> fn;
    };
    std::vector<Item> _items;
    Id _nextId = 1;
};

}  // namespace Orvel::Common
