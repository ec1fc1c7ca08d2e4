#pragma once
// The process-wide holders of one runtime: at most one T each, created on first use (from the owner, e.g.
// Runtime&, if T takes one) and destroyed in reverse creation order. The runtime owns one set and decides
// when creating is no longer allowed (during its shutdown); the set only keeps the values, their order and
// the guard against a holder asked for by its own constructor.
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class HolderSet {
public:
    HolderSet() = default;
    HolderSet(const HolderSet&) = delete;
    HolderSet& operator=(const HolderSet&) = delete;
    ~HolderSet() { DestroyAll(); }

    template <class T>
    T* Find() const {
        for (const auto& [type, slot] : _slots) {
            if (type == std::type_index(typeid(T)))
                return &static_cast<Typed<T>*>(slot.get())->value;
        }
        return nullptr;
    }

    // The existing T, or a new one. Throws std::logic_error when T is asked for while its constructor runs.
    template <class T, class Owner>
    T* FindOrCreate(Owner& owner) {
        if (T* existing = Find<T>())
            return existing;
        const std::type_index type(typeid(T));
        for (const auto& creating : _inCreation) {
            if (creating == type)
                throw std::logic_error("holder " + TypeNameOf<T>() +
                                       " was asked for while it is being created");
        }
        _inCreation.push_back(type);
        std::unique_ptr<Slot> slot;
        try {
            if constexpr (std::is_constructible_v<T, Owner&>)
                slot = std::make_unique<Typed<T>>(owner);
            else
                slot = std::make_unique<Typed<T>>();
        } catch (...) {
            _inCreation.pop_back();
            throw;
        }
        _inCreation.pop_back();
        T* value = &static_cast<Typed<T>*>(slot.get())->value;
        _slots.emplace_back(type, std::move(slot));
        return value;
    }

    // Newest first; a holder destroyed later can still find the ones created before it.
    void DestroyAll() {
        while (!_slots.empty()) {
            auto slot = std::move(_slots.back().second);
            _slots.pop_back();
            slot.reset();
        }
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Typed final : Slot {
        template <class... A>
        explicit Typed(A&&... a) : value(std::forward<A>(a)...) {}
        T value;
    };

    std::vector<std::pair<std::type_index, std::unique_ptr<Slot>>> _slots;
    std::vector<std::type_index> _inCreation;
};

}  // namespace engine
