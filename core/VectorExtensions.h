#pragma once
// Component-wise comparison and plane swizzles of the engine's vectors.
#include <cmath>

#include "engine/math/Vector.h"

namespace Tarnwick::Common::Extensions {

namespace Vector2Extension {
// Both component differences, in absolute value, at most sigma.
inline bool ApproxEq(engine::Vec2 a, engine::Vec2 b, float sigma) {
    return std::abs(a.x - b.x) <= sigma && std::abs(a.y - b.y) <= sigma;
}
}  // namespace Vector2Extension

namespace Vector3Extension {
inline constexpr float kDefaultSigma = 0.001f;

// All three component differences, in absolute value, at most sigma.
inline bool ApproxEq(engine::Vec3 a, engine::Vec3 b, float sigma = kDefaultSigma) {
    return std::abs(a.x - b.x) <= sigma && std::abs(a.y - b.y) <= sigma && std::abs(a.z - b.z) <= sigma;
}
inline constexpr engine::Vec2 GetXZ(engine::Vec3 v) {
    return {v.x, v.z};
}
inline constexpr engine::Vec3 GetX0Z(engine::Vec3 v) {
    return {v.x, 0, v.z};
}
inline constexpr engine::Vec3 GetXY0(engine::Vec3 v) {
    return {v.x, v.y, 0};
}
}  // namespace Vector3Extension

}  // namespace Tarnwick::Common::Extensions
