/*
 * Free-function forms of the contract lookups, each forwarding to the static member of T. For a T
 * built on Contract, Get creates and registers a contract when none matches, while TryGet returns
 * null instead.
 */
#pragma once
// How a manager obtains its contract: Get<CData>(this, "") with itself as the component.
#include "core/Contract.h"

namespace Tarnwick::Common::Extensions {

// An identifier of "" and an absent one select two different contracts on the same owner.
template <class T>
std::shared_ptr<T> Get(const engine::Component* component, std::optional<std::string> identifier) {
    return T::Get(component, std::move(identifier));
}
template <class T>
std::shared_ptr<T> Get(const engine::SceneObject* gameObject, std::optional<std::string> identifier) {
    return T::Get(gameObject, std::move(identifier));
}
template <class T>
std::shared_ptr<T> TryGet(const engine::Component* component, const std::optional<std::string>& identifier) {
    return T::TryGet(component, identifier);
}
template <class T>
std::shared_ptr<T> TryGet(const engine::SceneObject* gameObject,
                          const std::optional<std::string>& identifier) {
    return T::TryGet(gameObject, identifier);
}

}  // namespace Tarnwick::Common::Extensions
