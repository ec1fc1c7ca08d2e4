// Joint set-up: the constraint frames, the Bullet constraints behind hinges and cone-twists, and their
// membership in the world (a joint is in the world while both its bodies are).
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

using namespace physics_internal;

// The inWorld flag lets this be called for a joint that is already out. The record keeps its
// constraint and settings, so AddJointToWorld can put the same object back later.
void PhysicsWorld::Impl::RemoveJointFromWorld(JointRecord& j) {
    if (j.inWorld) {
        world.removeConstraint(j.constraint.get());
        j.inWorld = false;
    }
}

// Does nothing while either end is out of the world, so a joint whose two bodies come back one
// after the other enters with the second. A bodyB of kNone means the joint is fixed to the world
// and depends on body A alone.
void PhysicsWorld::Impl::AddJointToWorld(JointRecord& j) {
    if (j.inWorld || !bodies[j.bodyA].inWorld)
        return;
    if (j.bodyB != PhysicsId<void>::kNone && !bodies[j.bodyB].inWorld)
        return;
    // Bullet's second argument turns collisions between the linked bodies off, hence the negation.
    world.addConstraint(j.constraint.get(), !j.collideConnected);
    j.inWorld = true;
}

// Writes the record's whole hinge state to Bullet, whichever part changed. The cast is unchecked,
// so the joint must be a hinge.
void PhysicsWorld::Impl::ApplyHingeSettings(JointRecord& j) {
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    // Bullet treats a lower limit above the upper one as a free axis, so 1 and -1 switch the
    // limits off. With limits of 0 and 90 degrees, x may turn from 0 to about 1.571 radians. The
    // zeros for y and z lock those axes in both cases.
    if (j.useLimits)
        c->setAngularLowerLimit(btVector3(j.limits.min * kDegToRad, 0, 0)),
            c->setAngularUpperLimit(btVector3(j.limits.max * kDegToRad, 0, 0));
    else
        c->setAngularLowerLimit(btVector3(1, 0, 0)), c->setAngularUpperLimit(btVector3(-1, 0, 0));
    // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5, so 3 is the turn about
    // the frame's x, the hinge axis.
    c->enableSpring(3, j.useSpring);
    c->setStiffness(3, j.spring.strength);
    c->setDamping(3, j.spring.damper);
    c->setEquilibriumPoint(3, j.spring.targetAngle * kDegToRad);
    // A sleeping body would not react to the new spring or limits until something else woke it.
    WakeJointBodies(j);
}

void PhysicsWorld::Impl::WakeJointBodies(const JointRecord& j) {
    Wake(bodies[j.bodyA]);
    if (j.bodyB != PhysicsId<void>::kNone)
        Wake(bodies[j.bodyB]);
}

// Constraint frames: x along `axis`, y along `secondary` (orthogonalised), at `anchor` on body A; the
// frame on B (or the world) is where that frame is now.
void PhysicsWorld::Impl::MakeFrames(std::uint32_t a, std::uint32_t b, Vec3 anchor, Vec3 axis, Vec3 secondary,
                                    btTransform& inA, btTransform& inB) {
    btVector3 x = ToBt(axis);
    if (x.length2() < 1e-12f)
        throw std::invalid_argument("joint axis must not be zero");
    x.normalize();
    btVector3 y = ToBt(secondary);
    // Removes the part of secondary along x: for x (1,0,0) and secondary (1,1,0), y becomes
    // (0,1,0). If secondary is zero or parallel to the axis almost nothing is left, and a
    // perpendicular of Bullet's choice replaces it.
    y = y - x * x.dot(y);
    if (y.length2() < 1e-8f)
        y = btPlaneSpace1Y(x);
    y.normalize();
    const btVector3 z = x.cross(y);
    // btMatrix3x3 takes its elements row by row, so this order puts the three axes in the columns.
    const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    inA = btTransform(basis, ToBt(anchor));
    // Both frames coincide at creation, so the joint starts without error and hinge angles count
    // from this pose. With unrotated bodies at heights 2 (A) and 5 (B) and an anchor 1 above A,
    // the frame is at height 3 in the world and at -2 in B.
    const btTransform world = bodies[a].rb->getWorldTransform() * inA;
    inB = b == PhysicsId<void>::kNone ? world : bodies[b].rb->getWorldTransform().inverse() * world;
}

btVector3 PhysicsWorld::Impl::btPlaneSpace1Y(const btVector3& n) {
    btVector3 p(0, 0, 0), q(0, 0, 0);
    btPlaneSpace1(n, p, q);
    return p;
}

// `desc` must point to the type that `make` casts it back to. The joint is only recorded here; the
// caller still has to add it to the world.
JointId PhysicsWorld::Impl::AddJoint(JointKind kind, BodyId bodyA, BodyId bodyB, bool collideConnected,
                                     std::unique_ptr<btTypedConstraint> (*make)(Impl&, std::uint32_t,
                                                                                std::uint32_t, const void*),
                                     const void* desc) {
    BodyRecord* a = Body(bodyA);
    if (!a)
        throw std::invalid_argument("joint body is not alive");
    std::uint32_t slotB = PhysicsId<void>::kNone;
    if (bodyB) {
        if (!Body(bodyB))
            throw std::invalid_argument("joint connected body is not alive");
        if (bodyB == bodyA)
            throw std::invalid_argument("joint connects a body to itself");
        slotB = bodyB.index;
    }
    // Built before a slot is taken: MakeFrames throws on a zero axis, and then neither the joint
    // table nor the bodies' lists have changed.
    auto constraint = make(*this, bodyA.index, slotB, desc);
    const std::uint32_t slot = Allocate(joints, freeJoints);
    JointRecord& j = joints[slot];
    j.alive = true;
    j.kind = kind;
    j.bodyA = bodyA.index;
    j.bodyB = slotB;
    j.collideConnected = collideConnected;
    j.constraint = std::move(constraint);
    a->joints.push_back(slot);
    if (slotB != PhysicsId<void>::kNone) {
        bodies[slotB].joints.push_back(slot);
        // A joint to the world links no two bodies, so only this case marks the figures for an
        // update.
        figuresDirty = true;
    }
    return {slot, j.generation};
}

// Takes a bare slot and does not check it, so the caller must know that the joint is alive.
void PhysicsWorld::Impl::DestroyJoint(std::uint32_t slot) {
    JointRecord& j = joints[slot];
    // Must come before the constraint is freed below, or Bullet would keep a pointer to a deleted
    // object.
    RemoveJointFromWorld(j);
    const auto drop = [&](std::uint32_t body) {
        if (body == PhysicsId<void>::kNone)
            return;
        auto& list = bodies[body].joints;
        list.erase(std::remove(list.begin(), list.end(), slot), list.end());
        // A body resting on this joint has to wake to start moving without it.
        Wake(bodies[body]);
    };
    drop(j.bodyA);
    drop(j.bodyB);
    figuresDirty |= j.bodyB != PhysicsId<void>::kNone;
    j.constraint.reset();
    j.alive = false;
    // Handles given out earlier carry the old generation, so they differ from that of the next
    // joint to use this slot.
    ++j.generation;
    freeJoints.push_back(slot);
}

// ----------------------------------------------------------------------------------------------- joints

namespace {

// Applies `change` to the hinge behind `id` and then its settings to Bullet; nothing for a dead handle or a
// joint of another kind.
template <class Change>
void ChangeHinge(PhysicsWorld::Impl& w, JointId id, Change&& change) {
    JointRecord* j = w.Joint(id);
    if (!j || j->kind != JointKind::Hinge)
        return;
    change(*j);
    w.ApplyHingeSettings(*j);
}

}  // namespace

JointId PhysicsWorld::CreateHinge(const HingeDesc& desc) {
    auto make = [](Impl& w, std::uint32_t a, std::uint32_t b,
                   const void* p) -> std::unique_ptr<btTypedConstraint> {
        const auto& d = *static_cast<const HingeDesc*>(p);
        btTransform inA, inB;
        // The helper must not run nearly parallel to the axis: an axis of (0,1,0) takes Forward,
        // one of (1,0,0) takes Up.
        const Vec3 helper = std::abs(d.axis.Normalized().y) < 0.9f ? Vec3::Up() : Vec3::Forward();
        w.MakeFrames(a, b, d.anchor, d.axis, helper, inA, inB);
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*w.bodies[a].rb, w.RigidOrWorld(b), inA,
                                                                  inB, RO_XYZ);
        // Equal lower and upper limits lock an axis, so the two anchor points stay together.
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        return c;
    };
    const JointId id =
        impl_->AddJoint(JointKind::Hinge, desc.body, desc.connected, desc.collideConnected, make, &desc);
    JointRecord& j = impl_->joints[id.index];
    j.spring = desc.spring;
    j.useSpring = desc.useSpring;
    j.limits = desc.limits;
    j.useLimits = desc.useLimits;
    // Settings go in before the joint enters the world, so no step runs with an unconfigured
    // hinge.
    impl_->ApplyHingeSettings(j);
    impl_->AddJointToWorld(j);
    return id;
}

JointId PhysicsWorld::CreateConeTwist(const ConeTwistDesc& desc) {
    auto make = [](Impl& w, std::uint32_t a, std::uint32_t b,
                   const void* p) -> std::unique_ptr<btTypedConstraint> {
        const auto& d = *static_cast<const ConeTwistDesc*>(p);
        btTransform inA, inB;
        // swingAxis ends up as the frame's y, so swingSpan1 is the swing about it and swingSpan2
        // the one about z. Spans of 30 and 10 degrees therefore reach setLimit as 10, then 30.
        w.MakeFrames(a, b, d.anchor, d.twistAxis, d.swingAxis, inA, inB);
        auto c = std::make_unique<btConeTwistConstraint>(*w.bodies[a].rb, w.RigidOrWorld(b), inA, inB);
        // Bullet's first swing span turns about the frame's z, the second about its y.
        c->setLimit(d.swingSpan2 * kDegToRad, d.swingSpan1 * kDegToRad, d.twistSpan * kDegToRad,
                    std::clamp(d.softness, 0.f, 1.f));
        return c;
    };
    const JointId id =
        impl_->AddJoint(JointKind::ConeTwist, desc.body, desc.connected, desc.collideConnected, make, &desc);
    impl_->AddJointToWorld(impl_->joints[id.index]);
    return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
    if (impl_->Joint(id))
        impl_->DestroyJoint(id.index);
}

bool PhysicsWorld::IsAlive(JointId id) const {
    return impl_->Joint(id) != nullptr;
}

void PhysicsWorld::SetHingeSpring(JointId id, const HingeSpring& spring) {
    // The spring is stored even while useSpring is off, and takes effect once that is turned on.
    ChangeHinge(*impl_, id, [&](JointRecord& j) { j.spring = spring; });
}

void PhysicsWorld::SetHingeUseSpring(JointId id, bool use) {
    ChangeHinge(*impl_, id, [&](JointRecord& j) { j.useSpring = use; });
}

void PhysicsWorld::SetHingeLimits(JointId id, const HingeLimits& limits) {
    ChangeHinge(*impl_, id, [&](JointRecord& j) { j.limits = limits; });
}

void PhysicsWorld::SetHingeUseLimits(JointId id, bool use) {
    ChangeHinge(*impl_, id, [&](JointRecord& j) { j.useLimits = use; });
}

float PhysicsWorld::HingeAngle(JointId id) const {
    JointRecord* j = impl_->Joint(id);
    // A dead handle or another kind of joint gives 0, the same as a hinge in its starting pose.
    if (!j || j->kind != JointKind::Hinge)
        return 0.f;
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get());
    // Recomputes the angles from the bodies' present transforms, so the result does not depend on
    // when Bullet last solved this joint. getAngle counts angular axes only, so its 0 is the axis
    // numbered 3 in ApplyHingeSettings.
    c->calculateTransforms();
    return c->getAngle(0) * kRadToDeg;
}

}  // namespace engine
