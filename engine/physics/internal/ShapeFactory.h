#pragma once
// Builds the Bullet shape for a shape description, after checking the description.
#include <memory>

#include "engine/physics/ShapeDesc.h"

class btCollisionShape;

namespace engine::physics_internal {

// std::invalid_argument naming the field when the description cannot make a shape.
void ValidateShapeDesc(const ShapeDesc& desc);
std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeDesc& desc);

}  // namespace engine::physics_internal
