#pragma once
// What a collision shape is made of. A body carries any number of shapes, each with its own local pose,
// layer, trigger flag, material and name (game code asks the name of the part it touched).
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule, ConvexMesh };
enum class Axis { X = 0, Y = 1, Z = 2 };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    std::string name;
    Vec3 center;                 // local offset from the body origin
    Quat rotation;               // local rotation
    Vec3 size = Vec3::One();     // Box: full extents
    float radius = 0.5f;         // Sphere, Capsule
    float height = 2.f;          // Capsule: total length including both caps
    Axis direction = Axis::Y;    // Capsule axis
    std::vector<Vec3> vertices;  // ConvexMesh: hull points in shape space
    int layer = 0;               // 0..31
    bool trigger = false;
    PhysicsMaterial material;
    std::uint64_t tag = 0;  // owner slot for the layer above (e.g. a collider component's id)

    static ShapeDesc Box(Vec3 size, Vec3 center = {}) {
        ShapeDesc d;
        d.kind = ShapeKind::Box;
        d.size = size;
        d.center = center;
        return d;
    }
    static ShapeDesc Sphere(float radius, Vec3 center = {}) {
        ShapeDesc d;
        d.kind = ShapeKind::Sphere;
        d.radius = radius;
        d.center = center;
        return d;
    }
    static ShapeDesc Capsule(float radius, float height, Axis direction = Axis::Y, Vec3 center = {}) {
        ShapeDesc d;
        d.kind = ShapeKind::Capsule;
        d.radius = radius;
        d.height = height;
        d.direction = direction;
        d.center = center;
        return d;
    }
    static ShapeDesc Convex(std::vector<Vec3> vertices, Vec3 center = {}) {
        ShapeDesc d;
        d.kind = ShapeKind::ConvexMesh;
        d.vertices = std::move(vertices);
        d.center = center;
        return d;
    }
    ShapeDesc& Named(std::string n) { return name = std::move(n), *this; }
    ShapeDesc& OnLayer(int l) { return layer = l, *this; }
    ShapeDesc& AsTrigger(bool t = true) { return trigger = t, *this; }
    ShapeDesc& WithMaterial(PhysicsMaterial m) { return material = m, *this; }
    ShapeDesc& Rotated(Quat q) { return rotation = q, *this; }
    ShapeDesc& Tagged(std::uint64_t t) { return tag = t, *this; }
};

}  // namespace engine
