#pragma once
// An ordered list of components for one per-frame phase, in creation order (the stable execution order).
// Dispatch is an index walk with no allocation; removing during a walk leaves a hole that is compacted after
// it; components added during a walk join after it (they run from the next pass).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class UpdateList {
public:
    void Add(Component* c, std::uint64_t seq) {
        if (_walking) {
            _pending.push_back({c, seq});
            return;
        }
        Insert({c, seq});
    }
    void Remove(Component* c, std::uint64_t seq) {
        auto it = std::lower_bound(_entries.begin(), _entries.end(), seq,
                                   [](const Entry& e, std::uint64_t s) { return e.seq < s; });
        if (it != _entries.end() && it->seq == seq && it->component == c) {
            if (_walking) {
                it->component = nullptr;
                _holes = true;
            } else {
                _entries.erase(it);
            }
            return;
        }
        std::erase_if(_pending, [c](const Entry& e) { return e.component == c; });
    }

    // Calls fn(Component&) for every listed component in order.
    template <class F>
    void ForEach(F&& fn) {
        _walking = true;
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Components live scattered on the heap: fetching a few ahead hides most of the miss latency.
            if (i + kPrefetchAhead < n)
                __builtin_prefetch(_entries[i + kPrefetchAhead].component);
            if (Component* c = _entries[i].component)
                fn(*c);
        }
        _walking = false;
        if (_holes) {
            std::erase_if(_entries, [](const Entry& e) { return e.component == nullptr; });
            _holes = false;
        }
        for (const Entry& e : _pending)
            Insert(e);
        _pending.clear();
    }

    std::size_t Size() const { return _entries.size() + _pending.size(); }
    bool Empty() const { return Size() == 0; }
    void Reserve(std::size_t n) { _entries.reserve(n); }

private:
    static constexpr std::size_t kPrefetchAhead = 16;
    struct Entry {
        Component* component;
        std::uint64_t seq;
    };
    void Insert(Entry e) {
        auto it = std::upper_bound(_entries.begin(), _entries.end(), e.seq,
                                   [](std::uint64_t s, const Entry& x) { return s < x.seq; });
        _entries.insert(it, e);
    }
    std::vector<Entry> _entries;
    std::vector<Entry> _pending;
    bool _walking = false;
    bool _holes = false;
};

}  // namespace engine
