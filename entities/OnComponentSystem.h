#pragma once
// A system over one component type: T is always required (on top of the declared attributes), and the
// system is handed the entity's T component itself:
//
//   class SHeal final : public RxECS::Core::OnComponentSystem<Health> {
//       ENGINE_TYPE(SHeal, RxECS::Core::OnEntitySystem)
//   protected:
//       void OnComponentRegistered(Health& health) override { ... }
//   };
//
// AffectedComponents() holds a component from just after OnComponentRegistered until just before
// OnComponentUnregistered. A component destroyed while handed over leaves the set without the
// OnComponentUnregistered call (there is nothing left to call it with).
#include <memory_resource>
#include <typeindex>
#include <unordered_map>

#include "entities/Entity.h"
#include "entities/OnEntitySystem.h"

namespace RxECS::Core {

template <class T>
class OnComponentSystem : public OnEntitySystem {
    static_assert(std::is_base_of_v<EntityComponent<T>, T>,
                  "OnComponentSystem<T>: T is an EntityComponent<T>");

protected:
    virtual void OnComponentRegistered(T&) {}
    virtual void OnComponentUnregistered(T&) {}

    const DenseSet<T*>& AffectedComponents() const { return _affectedComponents; }

    void OnEntityRegistered(Entity& entity) final {
        T* component = entity.EComponent<T>();
        if (!component)
            return;
        _handedOver.insert_or_assign(&entity, engine::Handle<T>(component));
        OnComponentRegistered(*component);
        _affectedComponents.Add(component);
    }
    void OnEntityUnregistered(Entity& entity) final {
        auto handed = _handedOver.find(&entity);
        if (handed == _handedOver.end())
            return;
        const engine::Handle<T> component = handed->second;
        _handedOver.erase(handed);
        _affectedComponents.Remove(component.Unchecked());
        if (T* live = component.Get())
            OnComponentUnregistered(*live);
    }
    std::optional<std::vector<std::type_index>> AdditionalRequiredComponents() const final {
        return std::vector<std::type_index>{typeid(T)};
    }

private:
    void ClearAffected() final {
        _affectedComponents.Clear();
        _handedOver.clear();
    }

    DenseSet<T*> _affectedComponents;
    // Which component each entity was handed with, by handle: the component may be destroyed before the
    // entity leaves.
    std::pmr::unsynchronized_pool_resource _handedPool;
    std::pmr::unordered_map<Entity*, engine::Handle<T>> _handedOver{&_handedPool};
};

}  // namespace RxECS::Core
