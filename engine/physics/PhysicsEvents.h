#pragma once
// Trigger and collision events, collected after each simulation step. Each touching pair produces one record
// for each side ("self" is the receiver). Records hold handles and owner tags only, never pointers, so a
// handler may destroy bodies while the list is being dispatched: later records that name a destroyed shape
// fail PhysicsWorld::IsAlive().
#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

enum class PhysicsEventKind : std::uint8_t {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit,
};

struct ContactPoint {
    Vec3 point;            // world space, on the other shape's surface
    Vec3 normal;           // unit, pointing from the other shape towards self
    float separation = 0;  // negative when penetrating
};

struct PhysicsEvent {
    PhysicsEventKind kind = PhysicsEventKind::CollisionEnter;
    ShapeId self;
    ShapeId other;
    BodyId selfBody;
    BodyId otherBody;
    std::uint64_t selfTag = 0;  // the shapes' tags when the event was recorded
    std::uint64_t otherTag = 0;
    Vec3 relativeVelocity;           // self's velocity minus other's, at the start of the step
    std::uint32_t firstContact = 0;  // into PhysicsWorld::Contacts(); collisions only (none on exit)
    std::uint32_t contactCount = 0;
};

}  // namespace engine
