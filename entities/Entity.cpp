/*
 * Keeps an object's components, their types and their type bits in parallel arrays, with one
 * enabled bit per index, and turns those bits into the type list and mask that describe the
 * entity. Awake maps the components, then takes the container and registers. Later enable and
 * disable steps change bits through NoteComponentState and raise a flag, which LateUpdate consumes
 * before the container announces the entity. Index i must mean the same component throughout, so
 * mapping and removal change the arrays together.
 */
#include "entities/Entity.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "entities/EntitiesContainer.h"
#include "entities/TypeNames.h"

namespace RxECS::Core {

namespace {
constexpr std::size_t kBits = 64;

// Shifting a 64-bit value by 64 or more is undefined, so a component at such an index gets 0,
// which changes nothing when combined.
std::uint64_t Bit(std::size_t index) {
    return index < kBits ? std::uint64_t{1} << index : 0;
}
}  // namespace

Entity::Entity() {
    // Repeats the set's own move of its last member into the hole. With A, B, C and enabled bits
    // 101, removing A gives hole 0 and last 2: the types become C, B, both bits are cleared, and
    // bit 0 is set again for C, leaving 001.
    _allComponents.OnRemoved(this, [](void* self, std::size_t hole) {
        auto& entity = *static_cast<Entity*>(self);
        auto& types = entity._componentTypes;
        const std::size_t last = types.size() - 1;
        types[hole] = types.back();
        types.pop_back();
        entity._componentTypeBits[hole] = entity._componentTypeBits.back();
        entity._componentTypeBits.pop_back();
        // The last component moved into the hole: so does its bit.
        const bool lastOn = (entity._enabledBits & Bit(last)) != 0;
        entity._enabledBits &= ~(Bit(hole) | Bit(last));
        if (lastOn && hole != last)
            entity._enabledBits |= Bit(hole);
        // Indices may now name other components, so equal bits would no longer prove that the
        // built list is current.
        entity._builtBits = ~std::uint64_t{0};
    });
}

Entity::~Entity() {
    for (EntityComponent<>* component : _allComponents) {
        // Map leaves an existing parent in place, so a component mapped here may point to another
        // entity, and that link must stay.
        if (component->_parentEntity == this)
            component->_parentEntity = nullptr;
    }
}

EntityComponent<>* Entity::Find(std::type_index type) const {
    for (std::size_t i = 0; i < _componentTypes.size(); ++i) {
        if (std::type_index(*_componentTypes[i]) == type)
            return _allComponents[i];
    }
    return nullptr;
}

void Entity::Map(EntityComponent<>& component) {
    if (_allComponents.Contains(&component))
        return;
    const std::type_index type(typeid(component));
    if (Find(type))
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    FullTypeName(type));
    if (!component._parentEntity)
        component._parentEntity = this;
    if (_allComponents.empty())
        _enabledComponents.reserve(4);
    // A component enabled before it had a parent could not report it, so its state is read here.
    // This must precede Add, while size() is still the index the component will get.
    if (component.IsActiveAndEnabled())
        _enabledBits |= Bit(_allComponents.size());
    _allComponents.Add(&component);
    _componentTypes.push_back(&typeid(component));
    EntitiesContainer* container = _entitiesContainer.Get();
    _componentTypeBits.push_back(container ? container->TypeBit(type) : 0);
    _builtBits = ~std::uint64_t{0};
}

void Entity::Rebuild(std::uint64_t enabled) {
    _enabledComponents.clear();
    std::uint64_t mask = 0;
    bool masked = true;
    for (std::size_t i = 0; i < _componentTypes.size(); ++i) {
        if (enabled & Bit(i)) {
            _enabledComponents.emplace_back(*_componentTypes[i]);
            mask |= _componentTypeBits[i];
            // One enabled type without a bit makes the mask incomplete, so the whole mask is
            // withdrawn. Type bits 4 and 2 give mask 6; 4 and 0 give none.
            masked = masked && _componentTypeBits[i] != 0;
        }
    }
    _enabledTypeMask = mask;
    _maskContainer = masked ? _entitiesContainer.Get() : nullptr;
}

void Entity::NoteComponentState(const EntityComponent<>& component, bool enabled) {
    for (std::size_t i = 0; i < _allComponents.size(); ++i) {
        if (_allComponents[i] == &component) {
            _enabledBits = enabled ? _enabledBits | Bit(i) : _enabledBits & ~Bit(i);
            return;
        }
    }
}

void Entity::Awake() {
    for (const engine::ComponentPtr& each : GetObject().Components()) {
        if (auto* component = dynamic_cast<EntityComponent<>*>(each.get()))
            Map(*component);
    }
    // Only a set-up that mapped everything takes the container (a failed one never registers).
    _entitiesContainer = EntitiesContainer::Instance();
    // Components mapped before the container was taken have 0 as their type bit, so the bits are
    // filled in now.
    if (EntitiesContainer* container = _entitiesContainer.Get()) {
        for (std::size_t i = 0; i < _componentTypes.size(); ++i)
            _componentTypeBits[i] = container->TypeBit(*_componentTypes[i]);
    }
    if (GetObject().ActiveSelf()) {
        if (auto* container = _entitiesContainer.Get())
            container->RegisterEntity(*this);
    }
}

void Entity::OnEnabled() {
    if (auto* container = _entitiesContainer.Get())
        container->RegisterEntity(*this);
}

void Entity::OnDisabled() {
    if (auto* container = _entitiesContainer.Get())
        container->UnregisterEntity(*this);
}

void Entity::LateUpdate() {
    if (!NeedToUpdateRegistration)
        return;
    // Cleared before the update because the announcement runs handlers synchronously: a component
    // they toggle raises the flag again, and clearing it afterwards would lose that change.
    NeedToUpdateRegistration = false;
    UpdateRegistration();
}

void Entity::UpdateRegistration() {
    if (!GetObject().ActiveSelf())
        return;
    if (IsActiveAndEnabled() && _componentTypes.size() <= kBits) {
#ifndef NDEBUG
        for (std::size_t i = 0; i < _componentTypes.size(); ++i) {
            if (_allComponents[i]->IsActiveAndEnabled() != ((_enabledBits & Bit(i)) != 0))
                throw std::logic_error("Entity: the enabled bit of " + FullTypeName(*_componentTypes[i]) +
                                       " disagrees with the component");
        }
#endif
        if (_enabledBits != _builtBits) {
            Rebuild(_enabledBits);
            _builtBits = _enabledBits;
        }
    } else {
        std::uint64_t enabled = 0;
        const std::size_t n = _componentTypes.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (_allComponents[i]->Enabled())
                enabled |= Bit(i);
        }
        if (n <= kBits) {
            Rebuild(enabled);
        } else {
            // Past 64 components the bits cannot describe them all, so the list is filled directly
            // and the mask dropped.
            _enabledComponents.clear();
            _maskContainer = nullptr;
            for (std::size_t i = 0; i < n; ++i) {
                if (_allComponents[i]->Enabled())
                    _enabledComponents.emplace_back(*_componentTypes[i]);
            }
        }
        // This list came from Enabled(), not from _enabledBits, so a later comparison with those
        // bits must not take it as current.
        _builtBits = ~std::uint64_t{0};
    }
    if (auto* container = _entitiesContainer.Get())
        container->UpdateEntityRegistration(*this);
}

}  // namespace RxECS::Core
