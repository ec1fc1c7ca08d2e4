/*
 * Keeps a system's set of suited entities in step with the entity container and gives handed-over
 * entities a bag of disposables. Awake gathers the filter and enters the system in the catalogue;
 * each enabling starts a coroutine that awaits OnSystemEnable, hands over the entities already
 * registered and subscribes to the container's commands. From then on HandOver and Unregister move
 * entities in and out. A bag pointer sits in _handingOver while the handler runs and in the
 * _affectedEntities slot afterwards, so bag lookups check both places. Disabling cancels the
 * coroutine, drops the subscriptions and empties both.
 */
#include "entities/OnEntitySystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "entities/EntitiesContainer.h"
#include "entities/Entity.h"
#include "entities/Extensions.h"
#include "entities/SystemsContainer.h"
#include "entities/TypeNames.h"

namespace RxECS::Core {

namespace {
// Keeps the first occurrence and the declaration order: A, B, A ends up as A, B.
template <class T>
void AddMissing(std::vector<T>& into, const T& value) {
    if (std::find(into.begin(), into.end(), value) == into.end())
        into.push_back(value);
}
}  // namespace

OnEntitySystem::OnEntitySystem() {
    // An entity destroyed while it has a bag (it always leaves first, unless its container is gone).
    _affectedEntities.OnForgetPayload(
        this, [](void* self, void* bag) { static_cast<OnEntitySystem*>(self)->ReleaseBag(bag); });
}

// With required bits 0b011 and excluded bit 0b100, an entity mask of 0b1011 suits, since both
// required bits are set and the excluded one is clear; 0b0111 does not. The type lists decide when
// some filter type has no bit or the entity has no mask for this container.
bool OnEntitySystem::Suits(const Entity& entity) const {
    const auto& enabled = entity.EnabledComponents();
    const auto byTypes = [&] {
        return IEnumerableExtension::ContainsAllItems(enabled, _requiredComponents) &&
               !IEnumerableExtension::ContainsAnyItems(enabled, _excludedComponents);
    };
    if (_masked) {
        if (const std::uint64_t* mask = entity.EnabledTypeMask(_entitiesContainer.Get())) {
            const bool suited = (*mask & _requiredMask) == _requiredMask && (*mask & _excludedMask) == 0;
#ifndef NDEBUG
            // Without NDEBUG the answer is worked out both ways, so a mask that has drifted from
            // the enabled types throws here instead of silently keeping or skipping an entity.
            if (suited != byTypes())
                throw std::logic_error("[EntitySystem]: the type masks disagree with the types; System = " +
                                       GetType().FullName());
#endif
            return suited;
        }
    }
    return byTypes();
}

// --- registration -----------------------------------------------------------------------------------------

void OnEntitySystem::ReportInvalid(const std::string& problem) {
    GetRuntime().Log().Error("[EntitySystem]: Invalid attributes! System = " + GetType().FullName() + "; " +
                             problem);
}

// Merges the declared attributes with the Additional... lists, declared types first. Problems are
// only reported; nothing here stops the system from being catalogued.
void OnEntitySystem::ReadAttributes() {
    SystemAttributes attributes;
    DeclareAttributes(attributes);
    for (const auto& type : attributes.RequiredComponents)
        AddMissing(_requiredComponents, type);
    if (auto more = AdditionalRequiredComponents()) {
        for (const auto& type : *more)
            AddMissing(_requiredComponents, type);
    }
    for (const auto& type : attributes.ExcludedComponents)
        AddMissing(_excludedComponents, type);
    if (auto more = AdditionalExcludedComponents()) {
        for (const auto& type : *more)
            AddMissing(_excludedComponents, type);
    }
    for (const auto& tag : attributes.Tags) {
        if (tag.empty())
            ReportInvalid("a tag is empty");
        else
            AddMissing(_tags, tag);
    }
    for (const auto& type : attributes.RequiredSystems)
        AddMissing(_requiredSystems, type);
    // The first order is clamped and shifted into 150..250: 10 gives 210, 80 is cut to 50 and
    // gives 250, -60 gives 150.
    if (!attributes.ExecutionOrders.empty())
        _executionOrder = std::clamp(attributes.ExecutionOrders.front(), -50, 50) + 200;
    if (attributes.ExecutionOrders.size() > 1)
        ReportInvalid("SystemExecutionOrder is declared " +
                      std::to_string(attributes.ExecutionOrders.size()) +
                      " times (it takes one value; the first counts)");
    for (const auto& type : _requiredComponents) {
        if (std::find(_excludedComponents.begin(), _excludedComponents.end(), type) !=
            _excludedComponents.end())
            ReportInvalid(FullTypeName(type) + " is both required and excluded (no entity can suit)");
    }
}

void OnEntitySystem::Awake() {
    _initialized.Set(false);
    ReadAttributes();
    _entitiesContainer = EntitiesContainer::Instance();
    if (EntitiesContainer* container = _entitiesContainer.Get()) {
        // Starts true and falls to false as soon as one type gets a zero bit, because a mask
        // lacking that type would let the wrong entities through. With no types at all both masks
        // stay 0 and any entity mask passes.
        _masked = true;
        for (const auto& type : _requiredComponents) {
            const std::uint64_t bit = container->TypeBit(type);
            _requiredMask |= bit;
            _masked = _masked && bit != 0;
        }
        for (const auto& type : _excludedComponents) {
            const std::uint64_t bit = container->TypeBit(type);
            _excludedMask |= bit;
            _masked = _masked && bit != 0;
        }
    }
    // The run-time type is the key, so each concrete system class gets its own entry; OnDestroyed
    // must use the same key to remove it.
    if (auto* systems = SystemsContainer::Instance())
        systems->AddSystemToCatalog(this, typeid(*this));
}

void OnEntitySystem::Start() {
    auto* systems = SystemsContainer::Instance();
    for (const auto& required : _requiredSystems) {
        // Without a container every required system counts as missing. The check waits for Start
        // so that systems whose Awake runs after this one's can still be catalogued.
        if (!systems || !systems->CheckIfSystemCataloged(required)) {
            GetRuntime().Log().Error("[EntitySystem]: Messing required system! EntitySystem = " +
                                     GetType().FullName() + "; requiredSystem = " + FullTypeName(required));
        }
    }
}

void OnEntitySystem::OnDestroyed() {
    if (auto* systems = SystemsContainer::Instance())
        systems->RemoveSystemFromCatalog(typeid(*this));
}

// --- enabling ---------------------------------------------------------------------------------------------

void OnEntitySystem::OnEnabled() {
    ClearAffected();
    DisposeEntityBags();
    // A cancelled source stays cancelled, so each enabling takes a new one; with the old one, the
    // initialisation after a disable would end at its first check.
    _initializationCT = rx::CancellationSource();
    const rx::CancellationToken token = _initializationCT.Token();
    Initialize(token).BindTo(Lifetime()).CancelWith(token).Forget(GetType().FullName() + ".OnSystemEnable");
}

rx::Task<> OnEntitySystem::Initialize(rx::CancellationToken cancellation) {
    _initialized.Set(false);
    rx::Task<> preparation = OnSystemEnable();
    co_await preparation;
    // The system was disabled during the wait: leaving here keeps Initialized false, hands nothing
    // over and subscribes to nothing.
    if (cancellation.IsCancellationRequested())
        co_return;
    EntitiesContainer* container = _entitiesContainer.Get();
    if (container) {
        // The whole set is filled before the first handler runs, so handlers in this pass already
        // see all initially suited entities in AffectedEntities. Later arrivals through HandOver
        // join only after their own handler returns.
        for (Entity* entity : container->RegisteredEntities()) {
            if (Suits(*entity))
                _affectedEntities.Add(entity);
        }
        // A handler may make entities leave (or come) meanwhile: each is handed over only while it is still
        // affected.
        for (Entity* entity : _affectedEntities.Snapshot()) {
            if (_affectedEntities.Contains(entity))
                OnEntityRegistered(*entity);
        }
        LifetimeDisposables.Add(container->EntityRegistered.Subscribe([this](Entity* entity) {
            if (Suits(*entity))
                HandOver(*entity);
        }));
        // An affected entity always suits until its next registration update, so "affected" is the same test
        // as the filter here, and it can never leave a pointer to an unregistered entity behind.
        LifetimeDisposables.Add(container->EntityUnregistered.Subscribe([this](Entity* entity) {
            if (HasBag(*entity))
                Unregister(*entity);
        }));
        LifetimeDisposables.Add(container->EntityRegistrationUpdated.Subscribe([this](Entity* entity) {
            const bool suited = Suits(*entity);
            // HasBag also counts an entity whose hand-over is still running, so an update raised
            // from inside its own OnEntityRegistered neither hands it over twice nor misses its
            // leaving.
            const bool affected = HasBag(*entity);
            if (suited && !affected)
                HandOver(*entity);
            else if (!suited && affected)
                Unregister(*entity);
        }));
    }
    _initialized.Set(true);
}

// The iterator is good only until _handingOver next grows or shrinks, so callers look it up afresh
// after running handlers.
std::vector<OnEntitySystem::Pending>::iterator OnEntitySystem::FindHandingOver(const Entity& entity) {
    return std::find_if(_handingOver.begin(), _handingOver.end(),
                        [&](const Pending& pending) { return pending.entity == &entity; });
}

bool OnEntitySystem::HasBag(const Entity& entity) {
    return _affectedEntities.Contains(&entity) || FindHandingOver(entity) != _handingOver.end();
}

// Parks the entity in _handingOver, runs the handler, then moves the entity and its bag into the
// affected set. The check at the top keeps an entity from being handed over twice, even by a
// nested call.
void OnEntitySystem::HandOver(Entity& entity) {
    if (HasBag(entity))
        return;
    _handingOver.push_back({&entity, nullptr});
    OnEntityRegistered(entity);
    // The handler itself may have made the entity leave (its bag is gone then).
    auto pending = FindHandingOver(entity);
    if (pending == _handingOver.end())
        return;
    // Null when the handler added no disposables; the slot then stays null until BagFor fills it.
    void* bag = pending->bag;
    _handingOver.erase(pending);
    _affectedEntities.Add(&entity);
    *_affectedEntities.PayloadOf(&entity) = bag;
}

// Takes the entity out first, then disposes its bag, then calls the handler. By the time
// OnEntityUnregistered runs, the entity's disposables are gone and AddToEntityDisposable no longer
// finds a place for it.
void OnEntitySystem::Unregister(Entity& entity) {
    void* bag = nullptr;
    if (!_affectedEntities.Remove(&entity, &bag)) {
        if (auto pending = FindHandingOver(entity); pending != _handingOver.end()) {
            bag = pending->bag;
            _handingOver.erase(pending);
        }
    }
    ReleaseBag(bag);
    OnEntityUnregistered(entity);
}

void OnEntitySystem::AddToEntityDisposable(Entity& entity, rx::Disposable disposable) {
    if (void** bag = _affectedEntities.PayloadOf(&entity))
        BagFor(*bag).Add(std::move(disposable));
    else if (auto pending = FindHandingOver(entity); pending != _handingOver.end())
        BagFor(pending->bag).Add(std::move(disposable));
}

// Takes the pointer by reference so that a bag made or reused here is stored straight into the
// caller's slot. _bags owns every bag for the system's life; _spareBags only points at those free
// for use.
rx::SubscriptionBag& OnEntitySystem::BagFor(void*& payload) {
    if (!payload) {
        if (_spareBags.empty()) {
            _bags.push_back(std::make_unique<rx::SubscriptionBag>());
            _spareBags.push_back(_bags.back().get());
        }
        payload = _spareBags.back();
        _spareBags.pop_back();
    }
    return *static_cast<rx::SubscriptionBag*>(payload);
}

// Disposing an entity's bag: what it holds is disposed and the bag is reused for another entity (one that
// was given something while being disposed is disposed for good and never reused).
void OnEntitySystem::ReleaseBag(void* payload) {
    if (!payload)
        return;
    auto* bag = static_cast<rx::SubscriptionBag*>(payload);
    bag->Clear();
    // Clear can run code that adds to this same bag, so the count is checked again before the bag
    // goes back to the spares.
    if (bag->Count() == 0)
        _spareBags.push_back(bag);
    else
        bag->Dispose();
}

// --- disabling --------------------------------------------------------------------------------------------

void OnEntitySystem::DisposeEntityBags() {
    // Takes the last entity and rereads the size on each pass, because disposing a bag can run
    // code that changes the set. The entity is removed before its bag is disposed, so no bag is
    // released twice.
    while (!_affectedEntities.empty()) {
        void* bag = nullptr;
        _affectedEntities.Remove(_affectedEntities[_affectedEntities.size() - 1], &bag);
        ReleaseBag(bag);
    }
    while (!_handingOver.empty()) {
        void* bag = _handingOver.back().bag;
        _handingOver.pop_back();
        ReleaseBag(bag);
    }
}

// The order matters: the container subscriptions go before the bags, so disposing a bag cannot
// bring entities back through those commands. OnSystemDisable runs last and finds the affected set
// already emptied.
void OnEntitySystem::OnDisabled() {
    ClearAffected();
    _initializationCT.Cancel();
    LifetimeDisposables.Clear();
    DisposeEntityBags();
    OnSystemDisable();
}

}  // namespace RxECS::Core
