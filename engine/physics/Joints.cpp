/*
 * Connects rigid bodies through joints whose creation is put off until the bodies are in the
 * simulation. Enabling a joint queues it with the physics module, TryCreate gathers the bodies and
 * the scaled anchor, and the subclass's Create turns the authored fields into a world descriptor.
 * From then on the joint is known by an id that is checked against the world before use. The hinge
 * setters store the value first and forward it only to a live joint, so an earlier change is
 * picked up at creation.
 */
#include "engine/physics/Joints.h"

#include "engine/content/ObjectReference.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/FieldTable.h"

namespace engine {

void JointSpring::DescribeFields(FieldTable<JointSpring>& f) {
    f.Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
}

void JointLimits::DescribeFields(FieldTable<JointLimits>& f) {
    f.Field("min", &JointLimits::min).Field("max", &JointLimits::max);
}

// `connectedBody` is authored as the path of the connected body's object in the same file (none: the world).
void Joint::DescribeFields(FieldTable<Joint>& f) {
    f.Field("anchor", &Joint::anchor)
        .Field("connectedBody", &Joint::connectedBody)
        .Field("enableCollision", &Joint::enableCollision);
}

PhysicsWorld* Joint::World() const {
    return _module ? &_module->_world : nullptr;
}

bool Joint::IsCreated() const {
    // An id can outlive its joint, so the world is asked as well.
    return _module && _joint && _module->_world.IsAlive(_joint);
}

// Returns true when the request is finished, which includes giving up, and false to be asked
// again. Requires _module, which OnEnabled sets.
bool Joint::TryCreate() {
    Rigidbody* own = GetObject().GetComponent<Rigidbody>();
    if (!own) {
        GetRuntime().Log().Error(
            "joint on \"" + std::string(GetObject().Name()) + "\" has no Rigidbody on its object", this);
        // Cleared so that enabling the component again queues a new attempt.
        _pending = false;
        return true;  // nothing to wait for
    }
    // Both bodies must be in the simulation first, because the frame on the connected side is
    // taken from their poses at creation.
    if (!own->InSimulation())
        return false;
    BodyId connected;
    // A reference that yields no body leaves connected at none, which joins the body to the world.
    if (Rigidbody* other = connectedBody.Get()) {
        if (!other->InSimulation())
            return false;
        connected = other->Body();
    }
    // Only the anchor is scaled: (0, 1, 0) at scale (2, 2, 2) becomes (0, 2, 0). Axes are
    // directions and go through as authored.
    _joint =
        Create(_module->_world, own->Body(), connected, Vec3::Scale(anchor, GetTransform().LossyScale()));
    _pending = false;
    return true;
}

void Joint::OnEnabled() {
    if (!_module)
        _module = &PhysicsModule::Of(GetRuntime());
    // An object coming back from deactivation still has its joint or its request, so it is not
    // queued twice.
    if (IsCreated() || _pending)
        return;
    // Made before the next step, once the bodies involved are in the simulation at their current poses.
    _pending = true;
    _module->_pendingJoints.emplace_back(this);
}

void Joint::OnDisabled() {
    // Deactivating the object keeps the joint: it leaves and returns with its bodies.
    if (GetObject().ActiveInHierarchy())
        DestroyJoint();
}

void Joint::DestroyJoint() {
    _pending = false;
    if (IsCreated())
        _module->_world.DestroyJoint(_joint);
    // Cleared even when the world had already dropped the joint, so no stale id stays behind.
    _joint = {};
}

void Joint::OnDestroyed() {
    // Must run before _module is cleared: without a module IsCreated() answers false and the world
    // joint would be left in place.
    DestroyJoint();
    _module = nullptr;
}

Joint::~Joint() {
    // Covers a joint that goes away without OnDestroyed; after OnDestroyed the module is null and
    // nothing is left to do.
    if (_module)
        DestroyJoint();
}

// --- hinge ------------------------------------------------------------------------------------------------

void HingeJoint::DescribeFields(FieldTable<HingeJoint>& f) {
    f.Base<Joint>()
        .Field("axis", &HingeJoint::axis)
        .Field("useSpring", &HingeJoint::useSpring)
        .Field("spring", &HingeJoint::spring)
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("limits", &HingeJoint::limits);
}

JointId HingeJoint::Create(PhysicsWorld& world, BodyId body, BodyId connected, Vec3 scaledAnchor) {
    HingeDesc d;
    d.body = body;
    d.connected = connected;
    d.anchor = scaledAnchor;
    d.axis = axis;
    // Filled by position, so the order must match HingeSpring: strength, damper, target angle in
    // degrees.
    d.spring = {spring.spring, spring.damper, spring.targetPosition};
    d.useSpring = useSpring;
    d.limits = {limits.min, limits.max};
    d.useLimits = useLimits;
    d.collideConnected = enableCollision;
    return world.CreateHinge(d);
}

void HingeJoint::SetSpring(const JointSpring& s) {
    spring = s;
    // IsCreated() implies a module, so World() is not null here.
    if (IsCreated())
        World()->SetHingeSpring(Id(), {s.spring, s.damper, s.targetPosition});
}

void HingeJoint::SetUseSpring(bool use) {
    useSpring = use;
    if (IsCreated())
        World()->SetHingeUseSpring(Id(), use);
}

void HingeJoint::SetLimits(const JointLimits& l) {
    limits = l;
    if (IsCreated())
        World()->SetHingeLimits(Id(), {l.min, l.max});
}

void HingeJoint::SetUseLimits(bool use) {
    useLimits = use;
    if (IsCreated())
        World()->SetHingeUseLimits(Id(), use);
}

float HingeJoint::Angle() const {
    // 0 is also a valid angle, so a caller that must tell the two cases apart asks IsCreated().
    return IsCreated() ? World()->HingeAngle(Id()) : 0.f;
}

// --- cone twist -------------------------------------------------------------------------------------------

void ConeTwistJoint::DescribeFields(FieldTable<ConeTwistJoint>& f) {
    f.Base<Joint>()
        .Field("twistAxis", &ConeTwistJoint::twistAxis)
        .Field("swingAxis", &ConeTwistJoint::swingAxis)
        .Field("swingSpan1", &ConeTwistJoint::swingSpan1)
        .Field("swingSpan2", &ConeTwistJoint::swingSpan2)
        .Field("twistSpan", &ConeTwistJoint::twistSpan)
        .Field("softness", &ConeTwistJoint::softness);
}

// This class has no setters that forward to the world, so changed fields are read when the joint
// is next created.
JointId ConeTwistJoint::Create(PhysicsWorld& world, BodyId body, BodyId connected, Vec3 scaledAnchor) {
    ConeTwistDesc d;
    d.body = body;
    d.connected = connected;
    d.anchor = scaledAnchor;
    d.twistAxis = twistAxis;
    d.swingAxis = swingAxis;
    d.swingSpan1 = swingSpan1;
    d.swingSpan2 = swingSpan2;
    d.twistSpan = twistSpan;
    d.softness = softness;
    d.collideConnected = enableCollision;
    return world.CreateConeTwist(d);
}

}  // namespace engine
