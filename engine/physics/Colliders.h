#pragma once
// The collider shapes: box, sphere, capsule and convex primitive mesh (Collider.h has what they share).
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexPrimitives.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_TYPE(BoxCollider, Collider)

public:
    Vec3 size = Vec3::One();  // full extents in the object's space
    static void DescribeFields(FieldTable<BoxCollider>& f);

protected:
    void DescribeShape(ShapeDesc& desc, Vec3 scale) const override;
};

// The radius scales with the largest absolute component of the object's scale.
class SphereCollider final : public Collider {
    ENGINE_TYPE(SphereCollider, Collider)

public:
    float radius = 0.5f;
    static void DescribeFields(FieldTable<SphereCollider>& f);

protected:
    void DescribeShape(ShapeDesc& desc, Vec3 scale) const override;
};

// Height is tip to tip along `direction`; it scales with that axis, the radius with the larger other one.
class CapsuleCollider final : public Collider {
    ENGINE_TYPE(CapsuleCollider, Collider)

public:
    float radius = 0.5f;
    float height = 2.f;
    Axis direction = Axis::Y;
    static void DescribeFields(FieldTable<CapsuleCollider>& f);

protected:
    void DescribeShape(ShapeDesc& desc, Vec3 scale) const override;
};

// The convex hull of a built-in primitive mesh, scaled with the object. Only convex meshes are supported:
// `convex` false is reported as an error and the hull is used anyway.
class MeshCollider final : public Collider {
    ENGINE_TYPE(MeshCollider, Collider)

public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    bool convex = true;
    static void DescribeFields(FieldTable<MeshCollider>& f);

protected:
    void DescribeShape(ShapeDesc& desc, Vec3 scale) const override;
};

}  // namespace engine
