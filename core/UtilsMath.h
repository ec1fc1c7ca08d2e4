#pragma once
// Geometry in the horizontal (x, z) plane, line projection, and the physics layers a layer collides with.
#include <cstdint>

#include "engine/math/Vector.h"

namespace Tarnwick::Common::Misc::Utils {

namespace Math {
// Δx² + Δz²: the squared distance of two points seen from above.
inline constexpr float PlaneDistSquared(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}
inline constexpr bool IsPlaneDistCloser(engine::Vec3 a, engine::Vec3 b, float dist) {
    return PlaneDistSquared(a, b) < dist * dist;
}
inline constexpr bool IsPlaneDistFarther(engine::Vec3 a, engine::Vec3 b, float dist) {
    return !IsPlaneDistCloser(a, b, dist);
}
// The projection of `point` onto the whole line through a and b; a itself when a and b coincide (their
// distance squared underflows the float range), since no line is defined then.
engine::Vec3 GetProjection(engine::Vec3 point, engine::Vec3 a, engine::Vec3 b);
}  // namespace Math

// Bit i set: `layer` collides with layer i, by the current runtime's physics layer collision table.
// Throws std::out_of_range naming the layer when it is outside 0..31.
std::uint32_t GetPhysicsLayerMask(int layer);

}  // namespace Tarnwick::Common::Misc::Utils
