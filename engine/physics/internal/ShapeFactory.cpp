/*
 * Checks a shape description field by field and turns it into the matching Bullet collision shape.
 * Validation throws at the first field it rejects, with the shape's name in the message. Building
 * checks nothing itself, so a description has to pass validation first. The description's center
 * and layer are checked here but play no part in the returned shape.
 */
#include "engine/physics/internal/ShapeFactory.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics_internal {
namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[noreturn]] void Bad(const ShapeDesc& desc, const std::string& what) {
    throw std::invalid_argument("physics shape '" + desc.name + "': " + what);
}

}  // namespace

void ValidateShapeDesc(const ShapeDesc& desc) {
    if (desc.layer < 0 || desc.layer > 31)
        Bad(desc, "layer " + std::to_string(desc.layer) + " is outside 0..31");
    if (!Finite(desc.center))
        Bad(desc, "center is not finite");
    switch (desc.kind) {
        case ShapeKind::Box:
            // The test is negated so that NaN, which fails every comparison, is rejected too;
            // Finite then catches infinity.
            if (!(desc.size.x > 0 && desc.size.y > 0 && desc.size.z > 0) || !Finite(desc.size))
                Bad(desc, "box size must be positive on every axis");
            break;
        case ShapeKind::Sphere:
            if (!(desc.radius > 0) || !std::isfinite(desc.radius))
                Bad(desc, "sphere radius must be positive");
            break;
        case ShapeKind::Capsule:
            if (!(desc.radius > 0) || !std::isfinite(desc.radius))
                Bad(desc, "capsule radius must be positive");
            if (!(desc.height > 0) || !std::isfinite(desc.height))
                Bad(desc, "capsule height must be positive");
            break;
        case ShapeKind::ConvexMesh:
            // Four points are the fewest that can enclose a volume.
            if (desc.vertices.size() < 4)
                Bad(desc,
                    "convex mesh needs at least 4 vertices, got " + std::to_string(desc.vertices.size()));
            for (const Vec3& v : desc.vertices)
                if (!Finite(v))
                    Bad(desc, "convex mesh vertex is not finite");
            break;
    }
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeDesc& desc) {
    switch (desc.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(ToBt(desc.size * 0.5f));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(desc.radius);
        case ShapeKind::Capsule: {
            // Bullet measures the cylinder between the caps; we measure tip to tip.
            const float cylinder = std::max(0.f, desc.height - 2.f * desc.radius);
            // Height 2 with radius 0.5 leaves a cylinder of 1; height 0.8 would leave -0.2, which
            // is clamped to 0 and makes the capsule a sphere.
            switch (desc.direction) {
                case Axis::X:
                    return std::make_unique<btCapsuleShapeX>(desc.radius, cylinder);
                case Axis::Z:
                    return std::make_unique<btCapsuleShapeZ>(desc.radius, cylinder);
                case Axis::Y:
                    break;
            }
            // btCapsuleShape itself stands along Y, so the Y case breaks out to here.
            return std::make_unique<btCapsuleShape>(desc.radius, cylinder);
        }
        case ShapeKind::ConvexMesh: {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vec3& v : desc.vertices)
                hull->addPoint(ToBt(v), false);
            // The points were added without updating the bounds, so the bounds are computed once
            // here, over all of them.
            hull->recalcLocalAabb();
            // The margin pads the hull outwards; a thin one keeps contacts close to the real
            // surface.
            hull->setMargin(0.01f);
            return hull;
        }
    }
    // Reached only for a kind that none of the cases names.
    return nullptr;
}

}  // namespace engine::physics_internal
