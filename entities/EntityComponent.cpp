#include "entities/EntityComponent.h"

#include "entities/Entity.h"

namespace RxECS::Core {

void EntityComponent<>::MarkParentForUpdate() {
    if (Entity* entity = _parentEntity)
        entity->NeedToUpdateRegistration = true;
}

void EntityComponent<>::Awake() {
    OnComponentCreation();
}

void EntityComponent<>::OnEnabled() {
    if (Entity* entity = _parentEntity)
        entity->NoteComponentState(*this, true);
    OnComponentEnable();
    MarkParentForUpdate();
}

void EntityComponent<>::Start() {
    // Known already when the entity's set-up (or AddEComponent) mapped this component.
    Entity* entity = _parentEntity;
    if (!entity)
        entity = GetObject().GetComponent<Entity>();
    if (!entity)
        entity = &GetObject().AddComponent<Entity>();
    // A component added with the engine's AddComponent after the entity's set-up is mapped (and learns its
    // entity) here.
    entity->Map(*this);
    MarkParentForUpdate();
}

void EntityComponent<>::OnDisabled() {
    if (Entity* entity = _parentEntity)
        entity->NoteComponentState(*this, false);
    LifetimeDisposables.Clear();
    MarkParentForUpdate();
    OnComponentDisable();
}

}  // namespace RxECS::Core
