#include "entities/Entity.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "entities/EntitiesContainer.h"
#include "entities/TypeNames.h"

namespace RxECS::Core {

Entity::Entity() {
    _allComponents.OnRemoved(this, [](void* self, std::size_t hole) {
        auto& types = static_cast<Entity*>(self)->_componentTypes;
        types[hole] = types.back();
        types.pop_back();
    });
}

Entity::~Entity() {
    for (EntityComponent<>* component : _allComponents) {
        if (component->_parentEntity == this)
            component->_parentEntity = nullptr;
    }
}

EntityComponent<>* Entity::Find(std::type_index type) const {
    for (std::size_t i = 0; i < _componentTypes.size(); ++i) {
        if (_componentTypes[i] == type)
            return _allComponents[i];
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
    if (_allComponents.empty()) {
        _componentTypes.reserve(4);
        _enabledComponents.reserve(4);
    }
    _allComponents.Add(&component);
    _componentTypes.push_back(type);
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
    for (std::size_t i = 0; i < _componentTypes.size(); ++i) {
        if (_allComponents[i]->Enabled())
            _enabledComponents.push_back(_componentTypes[i]);
    }
    if (auto* container = _entitiesContainer.Get())
        container->UpdateEntityRegistration(*this);
}

}  // namespace RxECS::Core
