#pragma once
// Sets whose members know them: the registered entities, the entities handed to a system and a component
// system's components. Each member keeps one slot per set it is in (the set and its index there), so the
// membership test is a scan of the member's few slots, adding and removing are O(1), iteration is a sweep
// over a dense array, and the order is the order of the operations alone (a removal moves the last member
// into the hole), never the order of addresses, so runs repeat exactly. A member keeps its first six slots in
// itself (InlineVector); once its slots and a set's array have grown to their size, adding and removing
// allocate nothing.
//
// A slot can carry one pointer of the set owner's (a system keeps an entity's bag there). The link is
// undone from both sides: a destroyed member leaves every set it is in (the owner hears of a payload through
// its forget callback), and a destroyed set releases its members. Adding or removing invalidates iterators;
// to change the set while walking it, walk a Snapshot().
#include <cstddef>
#include <cstdint>
#include <vector>

#include "entities/InlineVector.h"

namespace RxECS::Core {

class MemberSetBase;

class SetMember {
public:
    SetMember() = default;
    SetMember(const SetMember&) = delete;
    SetMember& operator=(const SetMember&) = delete;
    ~SetMember();

private:
    friend class MemberSetBase;
    template <class T>
    friend class MemberSet;

    struct Slot {
        MemberSetBase* set;
        std::uint32_t index;
        void* payload;
    };
    Slot* SlotOf(const MemberSetBase* set) {
        for (Slot& slot : _slots) {
            if (slot.set == set)
                return &slot;
        }
        return nullptr;
    }
    bool IsIn(const MemberSetBase* set) const {
        for (const Slot& slot : _slots) {
            if (slot.set == set)
                return true;
        }
        return false;
    }
    void DropSlot(Slot* slot) {
        *slot = _slots.back();
        _slots.pop_back();
    }

    // An entity is in the container's set and in each system that has it: six slots cover an entity
    // handed to five systems without leaving the member's own memory.
    InlineVector<Slot, 6> _slots;
};

class MemberSetBase {
public:
    MemberSetBase() = default;
    MemberSetBase(const MemberSetBase&) = delete;
    MemberSetBase& operator=(const MemberSetBase&) = delete;

protected:
    ~MemberSetBase() = default;

private:
    friend class SetMember;
    // The member is being destroyed: take it out.
    virtual void Forget(SetMember& member) = 0;
};

inline SetMember::~SetMember() {
    while (!_slots.empty())
        _slots.back().set->Forget(*this);
}

template <class T>
class MemberSet final : public MemberSetBase {
public:
    // Called with a destroyed member's payload (if it had one) before it leaves.
    using ForgetPayload = void (*)(void* owner, void* payload);
    // Called after every removal with the index the last member moved into (the hole; the last index when
    // the last member itself left), so an owner can keep an array beside the set in the same order.
    using Removed = void (*)(void* owner, std::size_t hole);

    MemberSet() = default;
    ~MemberSet() { Clear(); }

    void OnForgetPayload(void* owner, ForgetPayload callback) {
        _owner = owner;
        _forgetPayload = callback;
    }
    void OnRemoved(void* owner, Removed callback) {
        _owner = owner;
        _removed = callback;
    }

    bool Contains(const T* member) const { return static_cast<const SetMember&>(*member).IsIn(this); }
    // False when it was there already.
    bool Add(T* member) {
        SetMember& m = *member;
        if (m.SlotOf(this))
            return false;
        m._slots.push_back({this, static_cast<std::uint32_t>(_items.size()), nullptr});
        _items.push_back(member);
        return true;
    }
    // False when it was not there; `payload` receives the slot's payload.
    bool Remove(T* member, void** payload = nullptr) {
        SetMember& m = *member;
        SetMember::Slot* slot = m.SlotOf(this);
        if (!slot)
            return false;
        if (payload)
            *payload = slot->payload;
        const std::uint32_t hole = slot->index;
        m.DropSlot(slot);
        T* last = _items.back();
        _items.pop_back();
        if (hole < _items.size()) {
            _items[hole] = last;
            static_cast<SetMember&>(*last).SlotOf(this)->index = hole;
        }
        if (_removed)
            _removed(_owner, hole);
        return true;
    }
    // The member's payload slot, or null when it is not a member.
    void** PayloadOf(T* member) {
        SetMember::Slot* slot = static_cast<SetMember&>(*member).SlotOf(this);
        return slot ? &slot->payload : nullptr;
    }
    // Unlinks every member (payloads are the owner's to have collected first).
    void Clear() {
        for (T* member : _items) {
            SetMember& m = *member;
            m.DropSlot(m.SlotOf(this));
        }
        _items.clear();
    }

    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    auto begin() const { return _items.cbegin(); }
    auto end() const { return _items.cend(); }
    T* operator[](std::size_t i) const { return _items[i]; }
    std::vector<T*> Snapshot() const { return _items; }

private:
    void Forget(SetMember& member) override {
        SetMember::Slot* slot = member.SlotOf(this);
        if (slot->payload && _forgetPayload)
            _forgetPayload(_owner, slot->payload);
        Remove(_items[slot->index]);
    }

    std::vector<T*> _items;
    void* _owner = nullptr;
    ForgetPayload _forgetPayload = nullptr;
    Removed _removed = nullptr;
};

}  // namespace RxECS::Core
