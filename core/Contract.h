#pragma once
// A manager's public face: a record of observable properties, commands and references, attached to an owner
// (a scene object) under an identifier. Contract<T> keeps the per-type registry of live contracts, through
// which a manager that is disabled and enabled again gets the same contract object back.
//
// Ownership: contracts are shared. The registry holds every contract of T created through Get (or Create)
// until it is disposed; a container that registered one keeps it alive until its entry is withdrawn.
// The registry lives on the current engine::Runtime, so a fresh runtime starts with no contracts.
//
// C++ forms of the record's pieces:
// - The owner-taking constructor is the static Create(owner): it sets Target, runs Initialize and appends
//   the new contract to Contracts (a constructor cannot hand out a shared reference to itself).
// - The Input/Output/Internal markers are transparent aliases that document each field's direction:
//       Output<rx::ObservableProperty<int>> Money;   Input<rx::Command<rx::Unit>> Reset;
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineObject.h"
#include "engine/core/Runtime.h"

namespace Tarnwick::Common {

template <class T = void>
class Contract;

// The non-generic base (`Contract<>`): owner, identifier and the two virtual operations.
template <>
class Contract<void> {
public:
    virtual ~Contract() = default;
    Contract(const Contract&) = delete;
    Contract& operator=(const Contract&) = delete;

    // Direction markers; they carry no behaviour.
    template <class Field>
    using Input = Field;  // consumers drive it; the owner reacts
    template <class Field>
    using Output = Field;  // the owner publishes it; consumers read or subscribe
    template <class Field>
    using Internal = Field;  // between the owner and the contract only

    // The owner, or null once it is destroyed (or when there never was one).
    engine::EngineObject* Target() const { return _target.Get(); }
    const std::optional<std::string>& Identifier() const { return _identifier; }

    // Called once when the registry creates or adopts the contract.
    virtual void Initialize() {}
    virtual void Dispose() {}

protected:
    Contract() = default;

private:
    template <class T>
    friend class Contract;
    engine::Handle<engine::EngineObject> _target;
    std::optional<std::string> _identifier;
};

namespace detail {
// The registry of one contract type, held by the current runtime.
template <class T>
struct ContractRegistry {
    std::vector<std::shared_ptr<T>> contracts;
};

[[noreturn]] inline void ThrowOwnerMissing(const char* parameter) {
    throw std::invalid_argument(std::string("Value cannot be null. (Parameter '") + parameter + "')");
}
}  // namespace detail

// The base of every concrete contract: `class CGame : public Contract<CGame>`.
template <class T>
class Contract : public Contract<void> {
public:
    // Every live contract of type T, in creation order. Throws std::logic_error during shutdown.
    static std::vector<std::shared_ptr<T>>& Contracts() {
        auto* registry = engine::Runtime::Current().Holder<detail::ContractRegistry<T>>();
        if (!registry)
            throw std::logic_error("Contract registry of " + engine::TypeNameOf<T>() +
                                   " is gone: the runtime is shutting down");
        return registry->contracts;
    }

    // Get-or-create the contract of type T attached to `obj` under `identifier` (an absent identifier
    // matches only an absent one).
    static std::shared_ptr<T> Get(const engine::EngineObject* obj, std::optional<std::string> identifier) {
        if (!obj)
            detail::ThrowOwnerMissing("obj");
        return GetOrCreate(*obj, std::move(identifier));
    }
    static std::shared_ptr<T> Get(const engine::Component* component, std::optional<std::string> identifier) {
        if (!component)
            detail::ThrowOwnerMissing("component");
        return GetOrCreate(component->GetObject(), std::move(identifier));
    }
    static std::shared_ptr<T> Get(const engine::SceneObject* gameObject,
                                  std::optional<std::string> identifier) {
        if (!gameObject)
            detail::ThrowOwnerMissing("gameObject");
        return GetOrCreate(*gameObject, std::move(identifier));
    }

    // Lookup only.
    static std::shared_ptr<T> TryGet(const engine::EngineObject* obj,
                                     const std::optional<std::string>& identifier) {
        if (!obj)
            detail::ThrowOwnerMissing("obj");
        return Find(*obj, identifier);
    }
    static std::shared_ptr<T> TryGet(const engine::Component* component,
                                     const std::optional<std::string>& identifier) {
        if (!component)
            detail::ThrowOwnerMissing("component");
        return Find(component->GetObject(), identifier);
    }
    static std::shared_ptr<T> TryGet(const engine::SceneObject* gameObject,
                                     const std::optional<std::string>& identifier) {
        if (!gameObject)
            detail::ThrowOwnerMissing("gameObject");
        return Find(*gameObject, identifier);
    }

    // The owner-taking constructor: Target set, Initialize run, appended to Contracts; no identifier.
    static std::shared_ptr<T> Create(const engine::EngineObject* owner) {
        auto contract = std::make_shared<T>();
        contract->_target = engine::Handle<engine::EngineObject>(const_cast<engine::EngineObject*>(owner));
        contract->Initialize();
        Contracts().push_back(contract);
        return contract;
    }

    // The contract of another type attached to the same owner.
    template <class T2>
    std::shared_ptr<T2> GetSub(std::optional<std::string> identifier) const {
        return T2::Get(Target(), std::move(identifier));
    }

    // Leaves the registry (not any container), then the base disposal.
    void Dispose() override {
        auto* registry = engine::Runtime::Current().FindHolder<detail::ContractRegistry<T>>();
        std::shared_ptr<T> keep;
        if (registry) {
            auto& list = registry->contracts;
            auto it =
                std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
            if (it != list.end()) {
                keep = std::move(*it);
                list.erase(it);
            }
        }
        Contract<void>::Dispose();
    }

protected:
    Contract() = default;

private:
    static std::shared_ptr<T> Find(const engine::EngineObject& owner,
                                   const std::optional<std::string>& identifier) {
        for (const auto& c : Contracts()) {
            if (c->Target() == &owner && c->Identifier() == identifier)
                return c;
        }
        return nullptr;
    }
    static std::shared_ptr<T> GetOrCreate(const engine::EngineObject& owner,
                                          std::optional<std::string> identifier) {
        if (auto found = Find(owner, identifier))
            return found;
        auto contract = std::make_shared<T>();
        contract->_target = engine::Handle<engine::EngineObject>(const_cast<engine::EngineObject*>(&owner));
        contract->_identifier = std::move(identifier);
        contract->Initialize();
        Contracts().push_back(contract);
        return contract;
    }
};

}  // namespace Tarnwick::Common
