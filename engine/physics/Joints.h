#pragma once
// Joints as components, on the object of the rigid body they move. `connectedBody` empty joins the body to
// the world. The joint is made once both bodies exist (at its enable step, or before the next simulation
// step when the connected body appears later) from where the bodies are then; the anchor and axes are in
// the object's space (the anchor scaled with it). Joints leave and return with their bodies when objects
// are deactivated; disabling the joint component alone removes the joint until it is enabled again.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

template <typename T>
class FieldTable;
class PhysicsModule;
class Rigidbody;

// Spring on a hinge: torque per radian towards `targetPosition` degrees, damped.
struct JointSpring {
    float spring = 0.f;
    float damper = 0.f;
    float targetPosition = 0.f;
    static void DescribeFields(FieldTable<JointSpring>& f);
};

// Hinge range in degrees from the pose at creation.
struct JointLimits {
    float min = 0.f;
    float max = 0.f;
    static void DescribeFields(FieldTable<JointLimits>& f);
};

class Joint : public Component {
    ENGINE_TYPE(Joint, Component)

public:
    // A component reference (content links it to a rigid body of the same template or scene).
    Handle<Rigidbody> connectedBody;
    Vec3 anchor;
    bool enableCollision = false;  // may the two bodies collide with each other

    static void DescribeFields(FieldTable<Joint>& f);

    JointId Id() const { return _joint; }
    // True once the joint exists in the world.
    bool IsCreated() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    ~Joint() override;

protected:
    Joint() = default;
    // Creates the world joint between `body` and `connected` (none = world); anchor already scaled.
    virtual JointId Create(PhysicsWorld& world, BodyId body, BodyId connected, Vec3 scaledAnchor) = 0;
    PhysicsWorld* World() const;

private:
    friend class PhysicsModule;
    // False while a body is missing: the module tries again before each step.
    bool TryCreate();
    void DestroyJoint();

    PhysicsModule* _module = nullptr;
    JointId _joint;
    bool _pending = false;
};

class HingeJoint final : public Joint {
    ENGINE_TYPE(HingeJoint, Joint)

public:
    Vec3 axis = Vec3::Right();
    bool useSpring = false;
    JointSpring spring;
    bool useLimits = false;
    JointLimits limits;

    static void DescribeFields(FieldTable<HingeJoint>& f);

    void SetSpring(const JointSpring& s);
    void SetUseSpring(bool use);
    void SetLimits(const JointLimits& l);
    void SetUseLimits(bool use);
    // Degrees from the pose at creation; 0 before the joint exists.
    float Angle() const;

protected:
    JointId Create(PhysicsWorld& world, BodyId body, BodyId connected, Vec3 scaledAnchor) override;
};

// A limb: ball and socket with a swing cone and a twist limit about `twistAxis` (the limb's length).
class ConeTwistJoint final : public Joint {
    ENGINE_TYPE(ConeTwistJoint, Joint)

public:
    Vec3 twistAxis = Vec3::Up();
    Vec3 swingAxis = Vec3::Forward();
    float swingSpan1 = 45.f;
    float swingSpan2 = 45.f;
    float twistSpan = 30.f;
    float softness = 1.f;

    static void DescribeFields(FieldTable<ConeTwistJoint>& f);

protected:
    JointId Create(PhysicsWorld& world, BodyId body, BodyId connected, Vec3 scaledAnchor) override;
};

}  // namespace engine
