#pragma once
// The process-wide set of registered entities (one per runtime, made by Singleton<T>). Registering,
// updating and unregistering are announced synchronously on the three commands, which is how systems learn
// of entities: a registration update reaches every system in the same late update in which the entity
// recomputed its enabled set.
#include <cstdint>
#include <typeindex>
#include <vector>

#include "entities/Entity.h"
#include "entities/MemberSet.h"
#include "entities/Singleton.h"
#include "reactive/Command.h"

namespace RxECS::Core {

class EntitiesContainer final : public Singleton<EntitiesContainer> {
    ENGINE_TYPE(EntitiesContainer, engine::Component)

public:
    rx::Command<Entity*> EntityRegistered;
    rx::Command<Entity*> EntityRegistrationUpdated;
    rx::Command<Entity*> EntityUnregistered;

    // Idempotent: an entity registered already is not announced again.
    void RegisterEntity(Entity& entity);
    // Only a registered entity is removed and announced.
    void UnregisterEntity(Entity& entity);
    // Announces a registered entity whose enabled set was recomputed; nothing for others.
    void UpdateEntityRegistration(Entity& entity);

    // A new list of the registered entities whose enabled set holds `type`, in registration-set order.
    std::vector<Entity*> GetAllEntitiesWithComponent(std::type_index type) const;
    const MemberSet<Entity>& RegisteredEntities() const { return _registeredEntities; }

    // The bit of a component type in this container's type masks, given on first ask; 0 once 64 types have
    // bits. Entities and systems of one container test suitability on these masks (a 0 sends them back to
    // comparing the types themselves).
    std::uint64_t TypeBit(std::type_index type);

private:
    MemberSet<Entity> _registeredEntities;
    std::vector<std::type_index> _typeBits;  // the type of bit i at index i
};

}  // namespace RxECS::Core

template <class T>
std::vector<RxECS::Core::Entity*> RxECS::Core::EntityComponent<T>::GetAllEntities() {
    if (auto* container = EntitiesContainer::Instance())
        return container->GetAllEntitiesWithComponent(typeid(T));
    return {};
}
