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
// OnComponentUnregistered. A component destroyed while handed over leaves the set as it goes, without the
// OnComponentUnregistered call (there is nothing left to call it with).
#include <typeindex>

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

    const MemberSet<T>& AffectedComponents() const { return _affectedComponents; }

    void OnEntityRegistered(Entity& entity) final {
        T* component = entity.EComponent<T>();
        if (!component)
            return;
        OnComponentRegistered(*component);
        _affectedComponents.Add(component);
    }
    void OnEntityUnregistered(Entity& entity) final {
        T* component = entity.EComponent<T>();
        if (component && _affectedComponents.Remove(component))
            OnComponentUnregistered(*component);
    }
    std::optional<std::vector<std::type_index>> AdditionalRequiredComponents() const final {
        return std::vector<std::type_index>{typeid(T)};
    }

private:
    void ClearAffected() final { _affectedComponents.Clear(); }

    MemberSet<T> _affectedComponents;
};

}  // namespace RxECS::Core
