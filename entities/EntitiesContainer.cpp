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

}  // namespace RxECS::Core
