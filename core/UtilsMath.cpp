/*
 * Projects a point onto a line, and gathers one layer's row of the physics collision table into a
 * bit mask.
 */
#include "core/UtilsMath.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/LayerCollisionTable.h"
#include "engine/physics/PhysicsModule.h"

namespace Tarnwick::Common::Misc::Utils {

engine::Vec3 Math::GetProjection(engine::Vec3 point, engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 line = b - a;
    const float lengthSquared = line.SqrLength();
    if (lengthSquared < std::numeric_limits<float>::min())
        return a;
    // The factor is not limited to 0..1, so the result may lie outside the stretch from a to b.
    // With a = (0, 0, 0), b = (4, 0, 0) and point = (1, 3, 0) it is 4 / 16 = 0.25, giving (1, 0,
    // 0).
    return a + line * (engine::Vec3::Dot(point - a, line) / lengthSquared);
}

std::uint32_t GetPhysicsLayerMask(int layer) {
    constexpr int kLayers = engine::LayerCollisionTable::kLayers;
    if (layer < 0 || layer >= kLayers)
        throw std::out_of_range("GetPhysicsLayerMask: layer " + std::to_string(layer) + " is outside 0.." +
                                std::to_string(kLayers - 1));
    const engine::PhysicsWorld& world = engine::PhysicsModule::Of(engine::Runtime::Current()).World();
    std::uint32_t mask = 0;
    for (int other = 0; other < kLayers; ++other) {
        // The shifted 1 is unsigned so that layer 31 can use the top bit.
        if (world.LayersCollide(layer, other))
            mask |= 1u << other;
    }
    return mask;
}

}  // namespace Tarnwick::Common::Misc::Utils
