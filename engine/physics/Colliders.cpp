/*
 * Turns the authored fields of each collider into a shape description. DescribeShape gets the
 * object's world scale and writes the shape kind with dimensions that already include that scale.
 * The DescribeFields functions list the fields for content, each starting from Collider's own
 * through Base.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/reflect/FieldTable.h"

WC_ENUM_NAMES(engine::Axis, {engine::Axis::X, "X"}, {engine::Axis::Y, "Y"}, {engine::Axis::Z, "Z"});
WC_ENUM_NAMES(engine::PrimitiveMesh, {engine::PrimitiveMesh::Cube, "Cube"},
              {engine::PrimitiveMesh::Sphere, "Sphere"}, {engine::PrimitiveMesh::Capsule, "Capsule"},
              {engine::PrimitiveMesh::Cylinder, "Cylinder"}, {engine::PrimitiveMesh::Quad, "Quad"});

namespace engine {
namespace {
float MaxOf(float a, float b) {
    return a > b ? a : b;
}
}  // namespace

void BoxCollider::DescribeFields(FieldTable<BoxCollider>& f) {
    f.Base<Collider>().Field("size", &BoxCollider::size);
}

void BoxCollider::DescribeShape(ShapeDesc& d, Vec3 scale) const {
    d.kind = ShapeKind::Box;
    d.size = Vec3::Scale(size, scale);
}

void SphereCollider::DescribeFields(FieldTable<SphereCollider>& f) {
    f.Base<Collider>().Field("radius", &SphereCollider::radius);
}

void SphereCollider::DescribeShape(ShapeDesc& d, Vec3 scale) const {
    d.kind = ShapeKind::Sphere;
    // A sphere cannot be squashed, so one factor serves all three axes: radius 0.5 at scale (1, 2,
    // 3) gives 1.5.
    d.radius = radius * MaxOf(scale.x, MaxOf(scale.y, scale.z));
}

void CapsuleCollider::DescribeFields(FieldTable<CapsuleCollider>& f) {
    f.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::DescribeShape(ShapeDesc& d, Vec3 scale) const {
    d.kind = ShapeKind::Capsule;
    d.direction = direction;
    const float s[3] = {scale.x, scale.y, scale.z};
    // Used as an index into s, so Axis must number X, Y, Z as 0, 1, 2; the modulo below then picks
    // the other two axes.
    const int axis = static_cast<int>(direction);
    d.radius = radius * MaxOf(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // A tip to tip height cannot be less than the two caps, so the radius has to be scaled first.
    // With radius 0.5, height 2 along Y and scale (3, 1, 1), the radius is 1.5 and the height
    // rises from 2 to 3, a sphere.
    d.height = std::max(height * s[axis], 2.f * d.radius);
}

void MeshCollider::DescribeFields(FieldTable<MeshCollider>& f) {
    f.Base<Collider>().Field("mesh", &MeshCollider::mesh).Field("convex", &MeshCollider::convex);
}

void MeshCollider::DescribeShape(ShapeDesc& d, Vec3 scale) const {
    if (!convex)
        GetRuntime().Log().Error("MeshCollider on \"" + std::string(GetObject().Name()) +
                                     "\": only convex mesh colliders are supported; using the convex hull",
                                 this);
    d.kind = ShapeKind::ConvexMesh;
    d.vertices = ConvexHullPoints(mesh);
    for (Vec3& v : d.vertices)
        v = Vec3::Scale(v, scale);
}

}  // namespace engine
