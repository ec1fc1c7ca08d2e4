#pragma once
// Bullet reaches per-shape data in its narrow phase through global function pointers only
// (gContactAddedCallback, gCompoundChildShapePairCallback, gCompoundCompoundChildShapePairCallback). We set
// them to stateless functions that read nothing but the ShapeUserData a shape points at, so several worlds
// (tests, tools) can live side by side and no state lives outside the Runtime.
#include <cstdint>

#include "engine/physics/PhysicsMaterial.h"

namespace engine::physics_internal {

// Hung on every btCollisionShape we create (setUserPointer); owned by the shape's record.
struct ShapeUserData {
    PhysicsMaterial material;
    std::uint32_t layerBit = 1;
    std::uint32_t collideMask = 0xffffffffu;  // layers this shape collides with
};

// Installs the three callbacks (idempotent).
void InstallContactCallbacks();

}  // namespace engine::physics_internal
