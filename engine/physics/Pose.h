#pragma once
// A rigid placement in world space (no scale: physics never scales).
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"

namespace engine {

struct Pose {
    Vec3 position;
    Quat rotation;

    bool operator==(const Pose&) const = default;
    Vec3 TransformPoint(Vec3 p) const { return position + rotation * p; }
    Pose operator*(const Pose& local) const {
        return {position + rotation * local.position, rotation * local.rotation};
    }
    Pose Inverse() const {
        const Quat inv = rotation.Inverse();
        return {inv * -position, inv};
    }
};

}  // namespace engine
