#pragma once
// Systems: the logic side of the entity library. A system is a component derived from OnEntitySystem (or
// OnComponentSystem<T>) that declares its filter and catalogue data in DeclareAttributes
// (SystemAttributes.h):
//
//   class SMove final : public RxECS::Core::OnEntitySystem {
//       ENGINE_TYPE(SMove, RxECS::Core::OnEntitySystem)
//   protected:
//       void DeclareAttributes(SystemAttributes& a) const override {
//           a.OnEntitiesWithComponents<Position,
//           Velocity>().OnEntitiesWithoutComponents<Frozen>().SystemTags("Move");
//       }
//       void OnEntityRegistered(Entity& entity) override { ... }
//       void OnSystemUpdate() override { for (Entity* e : AffectedEntities()) ... }
//   };
//
// An entity suits the system when its enabled set holds every required type and none of the excluded ones.
// While the system is enabled and initialised it is handed every suited registered entity, one
// OnEntityRegistered call per entity as it comes to suit, and told with OnEntityUnregistered when it stops
// suiting or is unregistered; each handed entity has a bag (AddToEntityDisposable) disposed when it leaves.
//
// Each enabling runs one initialisation: Initialized turns false, OnSystemEnable() is awaited, then the
// suited entities are handed over, the container's three commands are subscribed and Initialized turns true.
// Disabling during the wait cancels it (nothing is handed over). Disabling drops every entity without
// per-entity calls and keeps Initialized as it was until the next enabling. The per-frame hooks run only
// while Initialized is true.
//
// Registration (creation step): the attributes and AdditionalRequired/ExcludedComponents() are read, checked
// and the system is catalogued under its run-time type in the SystemsContainer. Problems are reported to the
// engine log as "[EntitySystem]: Invalid attributes! System = <full name>; <problem>" and the system runs
// regardless: SystemExecutionOrder given more than once (the first counts), an empty tag, a component type
// both required and excluded (no entity can ever suit). At the first frame every required system that is not
// catalogued is reported ("[EntitySystem]: Messing required system! ...").
//
// The engine's eight handlers are sealed (final) here, so a system class that declares one does not compile;
// that is how the library refuses systems that handle the engine's lifecycle themselves. A concrete system
// declares ENGINE_TYPE (its full name is what the messages and the catalogue name).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "entities/Entity.h"
#include "entities/MemberSet.h"
#include "entities/SystemAttributes.h"
#include "reactive/Cancellation.h"
#include "reactive/Disposable.h"
#include "reactive/ObservableProperty.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace RxECS::Core {

class EntitiesContainer;

class OnEntitySystem : public engine::Component {
    ENGINE_TYPE(OnEntitySystem, engine::Component)

public:
    OnEntitySystem();

    // --- engine handlers (sealed) -----------------------------------------------------------------------
    void Awake() final;
    void Start() final;
    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroyed() final;
    void Update() final {
        if (_initialized.Value())
            OnSystemUpdate();
    }
    void FixedUpdate() final {
        if (_initialized.Value())
            OnSystemFixedUpdate();
    }
    void LateUpdate() final {
        if (_initialized.Value())
            OnSystemLateUpdate();
    }

    // True once the current enabling has finished initialising.
    const rx::IReadOnlyProperty<bool>& Initialized() const { return _initialized; }
    // The system's tags, without duplicates, in declaration order.
    const std::vector<std::string>& Tags() const { return _tags; }
    const std::vector<std::type_index>& RequiredComponents() const { return _requiredComponents; }
    const std::vector<std::type_index>& ExcludedComponents() const { return _excludedComponents; }
    // clamp(order, -50, 50) + 200 of SystemExecutionOrder, if declared. Stored for callers; systems run in
    // the engine's order (creation order within each phase).
    std::optional<int> ExecutionOrder() const { return _executionOrder; }

    // Adds the disposable to the entity's bag while the entity is handed to the system; otherwise nothing
    // happens (the disposable is neither kept nor disposed).
    void AddToEntityDisposable(Entity& entity, rx::Disposable disposable);
    // The entity's enabled set holds every required type and no excluded one.
    bool Suits(const Entity& entity) const;

protected:
    virtual void DeclareAttributes(SystemAttributes&) const {}
    virtual rx::Task<> OnSystemEnable() { co_return; }
    virtual void OnSystemDisable() {}
    virtual void OnSystemUpdate() {}
    virtual void OnSystemFixedUpdate() {}
    virtual void OnSystemLateUpdate() {}
    virtual void OnEntityRegistered(Entity&) {}
    virtual void OnEntityUnregistered(Entity&) {}
    virtual std::optional<std::vector<std::type_index>> AdditionalRequiredComponents() const {
        return std::nullopt;
    }
    virtual std::optional<std::vector<std::type_index>> AdditionalExcludedComponents() const {
        return std::nullopt;
    }

    // The entities currently handed to the system (changes as they come and go: walk a Snapshot() to change
    // registrations while walking).
    const MemberSet<Entity>& AffectedEntities() const { return _affectedEntities; }

    // Subscriptions that last while the system is enabled; cleared when it is disabled.
    rx::SubscriptionBag LifetimeDisposables;

private:
    // OnComponentSystem clears its components here, first thing when enabled and disabled.
    virtual void ClearAffected() {}

    void ReadAttributes();
    void ReportInvalid(const std::string& problem);
    rx::Task<> Initialize(rx::CancellationToken cancellation);
    struct Pending {
        Entity* entity;
        void* bag;
    };
    std::vector<Pending>::iterator FindHandingOver(const Entity& entity);
    // Affected, or being handed over (between its bag and its joining AffectedEntities).
    bool HasBag(const Entity& entity);
    void HandOver(Entity& entity);
    void Unregister(Entity& entity);
    void DisposeEntityBags();
    rx::SubscriptionBag& BagFor(void*& payload);
    void ReleaseBag(void* payload);

    MemberSet<Entity> _affectedEntities;
    std::vector<std::type_index> _requiredComponents;
    std::vector<std::type_index> _excludedComponents;
    // The two sets as masks of the entity container's type bits, when every type has one: an entity with a
    // mask of the same container is then suited in one test (Suits).
    std::uint64_t _requiredMask = 0;
    std::uint64_t _excludedMask = 0;
    bool _masked = false;
    std::vector<std::type_index> _requiredSystems;
    engine::Handle<EntitiesContainer> _entitiesContainer;
    // An entity's bag (the `_entitiesDisposables` entry) lives in its slot in _affectedEntities, or, while
    // OnEntityRegistered hands it over and it has not joined the set yet, in _handingOver. The bag itself is
    // made on the first AddToEntityDisposable; bags are reused (cleared), so handing entities over and back
    // allocates nothing once they exist.
    std::vector<Pending> _handingOver;
    std::vector<std::unique_ptr<rx::SubscriptionBag>> _bags;
    std::vector<rx::SubscriptionBag*> _spareBags;
    rx::ObservableProperty<bool> _initialized{false};
    std::vector<std::string> _tags;
    std::optional<int> _executionOrder;
    rx::CancellationSource _initializationCT;
};

}  // namespace RxECS::Core
