#pragma once
// What components implement to hear about touches. After each simulation step the physics module calls,
// for every touch record of the step in the world's order, the components of the receiving collider's
// object (and of its rigid body's object when the collider sits on a child object) that implement these
// interfaces, in component order. Only components that are active and enabled are called; the other side
// is checked before every call, so a handler may deactivate or destroy either side.
#include <span>

#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsEvents.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// One side's view of a collision: the other collider, its object and body, and the contacts. Valid during
// the call only.
struct Collision {
    Collider* collider = nullptr;    // the other side's collider
    SceneObject* object = nullptr;   // the other collider's scene object
    Rigidbody* rigidbody = nullptr;  // the other side's body; null for a static collider
    // Receiver's velocity minus the other side's, at the start of the step.
    Vec3 relativeVelocity;
    // Deepest first; normals point from the other collider towards the receiver. Empty on exit.
    std::span<const ContactPoint> contacts;

    const ContactPoint& GetContact(std::size_t i) const { return contacts[i]; }
    std::size_t ContactCount() const { return contacts.size(); }
};

// Trigger overlaps: enter once, stay every physics step while overlapping, exit once.
class ITriggerHandler {
    ENGINE_ROOT_INTERFACE(ITriggerHandler)

public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

// Solid contacts: enter when two colliders start touching, exit when they part. Stay every step only for
// rigid bodies with `collisionStayEvents` set (it costs a record per touching pair per step).
class ICollisionHandler {
    ENGINE_ROOT_INTERFACE(ICollisionHandler)

public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace engine
