/*
 * Keeps the registered entities in a set and executes a command only after the set confirms the
 * change or, for an update, the membership. A handler of EntityUnregistered therefore finds the
 * entity already out of the set. Type bits are handed out in order of first ask, by position in a
 * list that only grows.
 */
#include "entities/EntitiesContainer.h"

#include <algorithm>

#include "entities/Entity.h"

namespace RxECS::Core {

void EntitiesContainer::RegisterEntity(Entity& entity) {
    if (_registeredEntities.Add(&entity))
        EntityRegistered.Execute(&entity);
}

void EntitiesContainer::UnregisterEntity(Entity& entity) {
    if (_registeredEntities.Remove(&entity))
        EntityUnregistered.Execute(&entity);
}

void EntitiesContainer::UpdateEntityRegistration(Entity& entity) {
    if (_registeredEntities.Contains(&entity))
        EntityRegistrationUpdated.Execute(&entity);
}

std::vector<Entity*> EntitiesContainer::GetAllEntitiesWithComponent(std::type_index type) const {
    std::vector<Entity*> out;
    for (Entity* entity : _registeredEntities) {
        const auto& enabled = entity->EnabledComponents();
        if (std::find(enabled.begin(), enabled.end(), type) != enabled.end())
            out.push_back(entity);
    }
    return out;
}

std::uint64_t EntitiesContainer::TypeBit(std::type_index type) {
    for (std::size_t i = 0; i < _typeBits.size(); ++i) {
        if (_typeBits[i] == type)
            return std::uint64_t{1} << i;
    }
    if (_typeBits.size() == 64)
        return 0;
    // The third new type lands at index 2 and gets the bit 4. Entities store these bits, so an
    // entry must keep its index.
    _typeBits.push_back(type);
    return std::uint64_t{1} << (_typeBits.size() - 1);
}

}  // namespace RxECS::Core
