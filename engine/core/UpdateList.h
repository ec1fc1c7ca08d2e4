#pragma once
// An ordered list of components for one per-frame phase, in creation order (the stable execution order).
//
// The list is exact: a component is in it only while it is active, enabled and started, so the walk makes no
// per-component checks. Each entry holds the component and the direct call to its class's handler
// (FrameCalls), so dispatch reads the dense entry array and touches only the fields the handler itself
// uses; the sequence numbers that keep the order live in a parallel array read only when the list changes.
// Together with components of one type sitting side by side in their pool, a frame's dispatch is a
// near-sequential sweep of memory.
//
// Changes during a walk: removing leaves a hole (an entry calling nothing) that is compacted after the walk;
// components added join after it (they run from the next pass). No allocation once the list has reached its
// largest size.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class UpdateList {
public:
    using Call = void (*)(Component*);

    void Add(Component* c, std::uint64_t seq, Call call = nullptr) {
        if (_walking) {
            _pending.push_back({c, call, seq});
            return;
        }
        Insert(c, call, seq);
    }
    void Remove(Component* c, std::uint64_t seq) {
        const auto it = std::lower_bound(_seqs.begin(), _seqs.end(), seq);
        const auto i = static_cast<std::size_t>(it - _seqs.begin());
        if (it != _seqs.end() && *it == seq && _entries[i].component == c) {
            if (_walking) {
                _entries[i] = {nullptr, &CallNothing};
                _holes = true;
            } else {
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                _seqs.erase(it);
            }
            return;
        }
        std::erase_if(_pending, [c](const Pending& p) { return p.component == c; });
    }

    // Calls every listed component's handler in order; an exception from one is passed to
    // onException(Component*) inside the catch block, and the walk goes on with the next.
    template <class OnException>
    void Dispatch(OnException&& onException) {
        _walking = true;
        // Entries never move during the walk: additions wait in _pending, removals leave holes.
        const Entry* entries = _entries.data();
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Entry e = entries[i];
            try {
                e.call(e.component);
            } catch (...) {
                onException(e.component);
            }
        }
        EndWalk();
    }

    // Calls fn(Component&) for every listed component in order.
    template <class F>
    void ForEach(F&& fn) {
        _walking = true;
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (Component* c = _entries[i].component)
                fn(*c);
        }
        EndWalk();
    }

    std::size_t Size() const { return _entries.size() + _pending.size(); }
    bool Empty() const { return Size() == 0; }
    void Reserve(std::size_t n) {
        _entries.reserve(n);
        _seqs.reserve(n);
    }

private:
    struct Entry {
        Component* component;
        Call call;
    };
    struct Pending {
        Component* component;
        Call call;
        std::uint64_t seq;
    };
    static void CallNothing(Component*) {}

    void Insert(Component* c, Call call, std::uint64_t seq) {
        // Usually the newest component: the end of the list.
        const auto it = std::upper_bound(_seqs.begin(), _seqs.end(), seq);
        const auto i = it - _seqs.begin();
        _entries.insert(_entries.begin() + i, Entry{c, call});
        _seqs.insert(it, seq);
    }
    void EndWalk() {
        _walking = false;
        if (_holes) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < _entries.size(); ++i) {
                if (_entries[i].component) {
                    _entries[kept] = _entries[i];
                    _seqs[kept] = _seqs[i];
                    ++kept;
                }
            }
            _entries.resize(kept);
            _seqs.resize(kept);
            _holes = false;
        }
        for (const Pending& p : _pending)
            Insert(p.component, p.call, p.seq);
        _pending.clear();
    }

    std::vector<Entry> _entries;
    std::vector<std::uint64_t> _seqs;  // _entries' sequence numbers, ascending
    std::vector<Pending> _pending;
    bool _walking = false;
    bool _holes = false;
};

}  // namespace engine
