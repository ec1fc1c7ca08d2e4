#include "entities/Entity.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "entities/EntitiesContainer.h"
#include "entities/TypeNames.h"

namespace RxECS::Core {

EntityComponent<>* Entity::Find(std::type_index type) const {
    for (EntityComponent<>* component : _allComponents) {
        if (std::type_index(typeid(*component)) == type)
            return component;
    }
    return nullptr;
}

void Entity::Map(EntityComponent<>& component) {
    if (_allComponents.Contains(&component))
        return;
    const std::type_index type(typeid(component));
    if (Find(type))
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    FullTypeName(type));
    if (!component._parentEntity)
        component._parentEntity = this;
    if (_allComponents.empty())
        _enabledComponents.reserve(4);
    _allComponents.Add(&component);
}

void Entity::Awake() {
    for (const engine::ComponentPtr& each : GetObject().Components()) {
        if (auto* component = dynamic_cast<EntityComponent<>*>(each.get()))
            Map(*component);
    }
    _entitiesContainer = EntitiesContainer::Instance();
    if (GetObject().ActiveSelf()) {
        if (auto* container = _entitiesContainer.Get())
            container->RegisterEntity(*this);
    }
}

void Entity::OnEnabled() {
    if (auto* container = _entitiesContainer.Get())
        container->RegisterEntity(*this);
}

void Entity::OnDisabled() {
    if (auto* container = _entitiesContainer.Get())
        container->UnregisterEntity(*this);
}

void Entity::LateUpdate() {
    if (!NeedToUpdateRegistration)
        return;
    NeedToUpdateRegistration = false;
    UpdateRegistration();
}

void Entity::UpdateRegistration() {
    if (!GetObject().ActiveSelf())
        return;
    _enabledComponents.clear();
    for (const EntityComponent<>* component : _allComponents) {
        if (component->Enabled())
            _enabledComponents.push_back(typeid(*component));
    }
    if (auto* container = _entitiesContainer.Get())
        container->UpdateEntityRegistration(*this);
}

}  // namespace RxECS::Core
