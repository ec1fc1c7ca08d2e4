#pragma once
// How a body starts out. Every property here can be changed later through PhysicsWorld.
#include <cstdint>

#include "engine/physics/Pose.h"

namespace engine {

// Static bodies never move by simulation (walls, floors; may still be teleported). Dynamic bodies are
// simulated; a dynamic body switched to kinematic follows the poses it is given and pushes dynamic bodies
// with the velocity derived from its motion.
enum class BodyType { Static, Dynamic };

// Freezes of world axes, combined with |.
enum AxisLock : std::uint8_t {
    kLockNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
};

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Pose pose;
    float mass = 1.f;
    bool kinematic = false;
    bool useGravity = true;
    bool detectCollisions = true;
    // Continuous collision: the body is swept between steps so it cannot pass through thin geometry. For
    // small fast bodies (balls).
    bool continuousCollision = false;
    // Collision-stay events cost a record per touching pair per step; only bodies that ask get them.
    bool reportCollisionStay = false;
    float drag = 0.f;           // linear: velocity decays as exp(-drag * t)
    float angularDrag = 0.05f;  // angular: same law
    std::uint8_t constraints = kLockNone;
    std::uint64_t tag = 0;  // owner slot for the layer above (e.g. a rigid-body component's id)
};

}  // namespace engine
