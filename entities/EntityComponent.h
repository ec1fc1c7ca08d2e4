#pragma once
// Entity components: the data of an entity, components on the entity's scene object. A concrete component
// derives from EntityComponent<Self> and may override the three hooks; the library owns the engine's
// handlers:
//
//   class Health final : public RxECS::Core::EntityComponent<Health> {
//       ENGINE_TYPE(Health, RxECS::Core::EntityComponent<>)
//   public:
//       int value = 100;
//   protected:
//       void OnComponentEnable() override { ... }
//   };
//
// The engine's creation, enable, first-frame, disable and destroy handlers are sealed (final) here, so a
// component class that declares one does not compile; one that declares a frame update, physics step or late
// update handler fails the static_assert "[EntityComponent]: Prohibited method declared!" (those handlers
// cannot be sealed without putting every component in the engine's per-frame lists).
//
// Every enabling, disabling and first frame marks the entity for a registration update in its next late
// update, so systems learn of component changes at the end of the frame in which they happen.
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "entities/MemberSet.h"
#include "reactive/SubscriptionBag.h"

namespace RxECS::Core {

class Entity;

template <class T = void>
class EntityComponent;

// The untyped base (`EntityComponent<>`): what the entity maps and what systems hand over.
template <>
class EntityComponent<void> : public engine::Component, public SetMember {
    ENGINE_TYPE(EntityComponent, engine::Component)

public:
    // Subscriptions that last while the component is enabled; cleared when it is disabled.
    rx::SubscriptionBag LifetimeDisposables;

    // The entity of its object: known once the entity has mapped the component (the entity's set-up or
    // AddEComponent), else from the component's first frame; null before that or once it is destroyed.
    Entity* GetEntity() const { return _parentEntity; }

    // Switch the component on or off; nothing happens when it is in that state already.
    void Enable() {
        if (!Enabled())
            SetEnabled(true);
    }
    void Disable() {
        if (Enabled())
            SetEnabled(false);
    }

    void Awake() final;
    void OnEnabled() final;
    void Start() final;
    void OnDisabled() final;
    void OnDestroyed() final {}

protected:
    virtual void OnComponentCreation() {}
    virtual void OnComponentEnable() {}
    virtual void OnComponentDisable() {}

private:
    friend class Entity;
    void MarkParentForUpdate();

    // Set when an entity maps the component and cleared when that entity is destroyed, so it never dangles
    // (and reading it touches no handle block on the toggle path).
    Entity* _parentEntity = nullptr;
};

// True when T itself declares one of the engine's per-frame handlers (the ones a component must not have).
template <class T>
constexpr bool DeclaresProhibitedHandlers() {
    return engine::detail::DeclaresUpdate<T>() || engine::detail::DeclaresFixedUpdate<T>() ||
           engine::detail::DeclaresLateUpdate<T>();
}

template <class T>
class EntityComponent : public EntityComponent<> {
public:
    EntityComponent() {
        static_assert(std::is_base_of_v<EntityComponent<T>, T>,
                      "EntityComponent<T>: T is the component itself");
        static_assert(
            !DeclaresProhibitedHandlers<T>(),
            "[EntityComponent]: Prohibited method declared! An entity component declares no Update, "
            "FixedUpdate or LateUpdate; it uses OnComponentCreation, OnComponentEnable and "
            "OnComponentDisable");
    }

    // The registered entities whose enabled set holds T (a new list).
    static std::vector<Entity*> GetAllEntities();
};

}  // namespace RxECS::Core
