#pragma once
// An entity: one component per scene object that gathers the object's entity components and decides, by
// the set of those that are enabled, which systems handle it.
//
// Set-up (creation step): every EntityComponent on the object is mapped under its exact run-time type (a
// second one of the same type fails the set-up with a duplicate-key error), the process-wide container is
// taken, and the entity registers. Enabling registers, disabling unregisters. The enabled set starts empty
// and is recomputed in the late update after any enabling, disabling or first frame of one of its
// components (NeedToUpdateRegistration), and only while the object is active itself.
//
// Lookups are by exact type: EComponent<T>() does not find a subclass of T mapped under its own type. A
// mapped component that has been destroyed counts as absent.
//
// The registration update is the hot path of a component toggle: it runs for every entity that changed in a
// frame. While the entity is active and enabled (always so in its late update) a mapped component is
// enabled exactly when its enable step has run and its disable step has not (one being destroyed has had its
// disable step and counts as off), so the entity keeps one bit per
// mapped component, set and cleared by the components' own enable and disable steps, and reads the bits
// instead of touching every component. Otherwise (an explicit UpdateRegistration() on an entity that is
// switched off, or one with more than 64 components) it asks the components.
#include <cstdint>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "entities/EntityComponent.h"
#include "entities/InlineVector.h"
#include "entities/MemberSet.h"

namespace RxECS::Core {

class EntitiesContainer;

class Entity final : public engine::Component, public SetMember {
    ENGINE_TYPE(Entity, engine::Component)

public:
    Entity();
    ~Entity() override;

    // A registration update is due at the next late update.
    bool NeedToUpdateRegistration = false;

    // The component mapped under exactly T, or null.
    template <class T>
    T* EComponent() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    // That component, or else a new T added to the object and mapped.
    template <class T>
    T& AddEComponent() {
        static_assert(std::is_base_of_v<EntityComponent<>, T>, "AddEComponent: T is an entity component");
        if (T* existing = EComponent<T>())
            return *existing;
        T& added = GetObject().AddComponent<T>();
        Map(added);
        return added;
    }
    template <class T>
    bool HasComponent() const {
        return Find(typeid(T)) != nullptr;
    }
    template <class T>
    void EnableComponent() {
        AddEComponent<T>().Enable();
    }
    template <class T>
    void DisableComponent() {
        if (T* component = EComponent<T>())
            component->Disable();
    }

    // The run-time types of the components that were enabled at the last registration update (a set: each
    // type once, in the order the components were mapped).
    const std::vector<std::type_index>& EnabledComponents() const { return _enabledComponents; }
    // The same set as a mask of `container`'s type bits (EntitiesContainer::TypeBit), or null when the
    // entity has none for that container (a type without a bit, another container, never updated).
    const std::uint64_t* EnabledTypeMask(const EntitiesContainer* container) const {
        return container && container == _maskContainer ? &_enabledTypeMask : nullptr;
    }

    // Recomputes the enabled set and announces it (only while the object is active itself). The late update
    // does this when NeedToUpdateRegistration is set.
    void UpdateRegistration();

    void Awake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void LateUpdate() override;

private:
    friend class EntityComponent<>;
    EntityComponent<>* Find(std::type_index type) const;
    // Rebuilds _enabledComponents and the type mask from the components whose bit is set in `enabled`.
    void Rebuild(std::uint64_t enabled);
    // A mapped component's enable (true) or disable (false) step ran.
    void NoteComponentState(const EntityComponent<>& component, bool enabled);
    // Maps the component under its run-time type (nothing if it is mapped already); another component of
    // that type throws std::invalid_argument.
    void Map(EntityComponent<>& component);

    engine::Handle<EntitiesContainer> _entitiesContainer;
    // The components and, beside them in the same order, their run-time types (the map's keys, kept with
    // the entity so lookups touch no component). A destroyed component leaves the set by itself.
    MemberSet<EntityComponent<>> _allComponents;
    InlineVector<const std::type_info*, 4> _componentTypes;
    InlineVector<std::uint64_t, 4> _componentTypeBits;  // their bits in _maskContainer (0: none)
    const EntitiesContainer* _maskContainer = nullptr;  // whose bits _enabledTypeMask holds; null: no mask
    std::uint64_t _enabledTypeMask = 0;
    std::vector<std::type_index> _enabledComponents;
    // Bit i: the component at index i of _allComponents is enabled (see the top of this file).
    std::uint64_t _enabledBits = 0;
    // The bits _enabledComponents was last built from (while they were trusted); ~0: none.
    std::uint64_t _builtBits = ~std::uint64_t{0};
};

}  // namespace RxECS::Core

// EntityComponent<T>::GetAllEntities() asks the container.
#include "entities/EntitiesContainer.h"
