#pragma once
// Collision shapes as components. A collider is part of the nearest rigid body on its object or an
// ancestor (a compound part: its pose relative to the body's object, its object's world scale applied);
// without one it is static (its own static body that follows the object's transform when code moves it).
// The shape's layer is its object's layer (followed every step), its name the object's name, and its tag
// the object's tag; trigger colliders report overlaps instead of colliding (PhysicsHandlers.h).
//
// The fields are authored content. Changing size fields of a live collider takes effect with Refresh()
// (a rebuild: its touches end with exits and start again with enters); moving a child collider's object
// relative to its body rebuilds it on the next step.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

template <typename T>
class FieldTable;
class PhysicsModule;
class Rigidbody;

class Collider : public Component {
    ENGINE_TYPE(Collider, Component)

public:
    // --- authored -----------------------------------------------------------------------------------------
    Vec3 center;  // in the object's space (scaled with it)
    bool isTrigger = false;
    PhysicsMaterial material;

    static void DescribeFields(FieldTable<Collider>& f);

    // --- run time -----------------------------------------------------------------------------------------
    // The body this collider is part of; null for a static collider (or before its first enable).
    Rigidbody* AttachedRigidbody() const;
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    void SetMaterial(const PhysicsMaterial& m);
    // Rebuilds the shape from the fields.
    void Refresh();
    ShapeId Shape() const { return _shape; }

    void Awake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    ~Collider() override;

protected:
    Collider() = default;
    // Fills the shape kind and dimensions for the object's world scale.
    virtual void DescribeShape(ShapeDesc& desc, Vec3 scale) const = 0;

private:
    friend class PhysicsModule;
    friend class Rigidbody;

    struct Touching {
        ShapeId other;
        bool trigger;
    };

    Rigidbody* NearestBody() const;
    void Attach();
    void Detach();
    void Release();
    ShapeDesc BuildDesc(const Pose& bodyPose) const;
    bool AddTouching(ShapeId other, bool trigger);
    bool RemoveTouching(ShapeId other);

    PhysicsModule* _module = nullptr;
    std::uint64_t _tag = 0;
    ShapeId _shape;
    BodyId _ownStatic;           // its own static body when no rigid body takes it
    Rigidbody* _body = nullptr;  // the rigid body it is part of (the body clears this when it goes)
    int _layer = 0;              // layer the shape was given
    std::uint64_t _synced = 0;   // pose stamp its shape (or static body) was built from
    std::vector<Touching> _touching;
};

}  // namespace engine
