#pragma once
// Tying a subscription to an entity's stay in a system, written from the subscription's side:
//
//   AddToEntityDisposable(health.Changed.Subscribe(...), this, &entity);
//
// Throws std::invalid_argument naming "system" or "entity" (in that order) when one is null; otherwise the
// system keeps the disposable in the entity's bag while the entity is handed to it (and drops it otherwise),
// and the disposable is returned. A disposable handle is a value and is never missing: an empty one is
// added like any other (there is nothing to undo).
#include <stdexcept>

#include "entities/OnEntitySystem.h"
#include "reactive/Disposable.h"

namespace RxECS::Core::SystemsEntityDisposableExtension {

inline rx::Disposable AddToEntityDisposable(rx::Disposable disposable, OnEntitySystem* system,
                                            Entity* entity) {
    if (!system)
        throw std::invalid_argument("Value cannot be null. (Parameter 'system')");
    if (!entity)
        throw std::invalid_argument("Value cannot be null. (Parameter 'entity')");
    system->AddToEntityDisposable(*entity, disposable);
    return disposable;
}

}  // namespace RxECS::Core::SystemsEntityDisposableExtension
