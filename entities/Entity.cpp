#include "entities/Entity.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "entities/EntitiesContainer.h"
#include "entities/TypeNames.h"

namespace RxECS::Core {

EntityComponent<>* Entity::Find(std::type_index type) const {
    for (const auto& [key, component] : _allComponents) {
        if (key == type)
            return component.Get();
    }
    return nullptr;
}

void Entity::Map(EntityComponent<>& component) {
    const std::type_index type(typeid(component));
    if (!component._parentEntity)
        component._parentEntity = this;
    for (auto& [key, mapped] : _allComponents) {
        if (key != type)
            continue;
        if (mapped.Get() == &component)
            return;
        if (mapped)
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        FullTypeName(type));
        mapped = &component;
        return;
    }
    if (_allComponents.empty()) {
        _allComponents.reserve(4);
        _enabledComponents.reserve(4);
    }
    _allComponents.emplace_back(type, &component);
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
    for (const auto& [type, component] : _allComponents) {
        if (const auto* live = component.Get(); live && live->Enabled())
            _enabledComponents.push_back(type);
    }
    if (auto* container = _entitiesContainer.Get())
        container->UpdateEntityRegistration(*this);
}

}  // namespace RxECS::Core
