// The world's private state at work: world membership of bodies and triggers, body set-up (motion type,
// locks, continuous collision, the collision shape) and the start of a step.
#include "engine/physics/internal/WorldState.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/ContactCallbacks.h"

namespace engine {

using namespace physics_internal;

PhysicsWorld::Impl::Impl() {
    InstallContactCallbacks();
    // The filter points to the vector itself, not to its data, so bodyFilter may grow without the
    // filter being told.
    filter.bodyFilter = &bodyFilter;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Deterministic solving: fixed iteration order (no randomisation), one fixed seed per world.
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    solver.setRandSeed(0);
    world.setGravity(btVector3(0, -9.81f, 0));
    // The user index of a body's collision object is its slot, counted from 0, so -1 stands for no
    // body.
    fixedBody.setUserIndex(-1);
}

// The records are declared after the Bullet world and so are destroyed before it. Everything is
// taken out here first, joints ahead of the bodies they connect, or the world would be left with
// pointers to freed objects.
PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints)
        if (j.alive && j.inWorld)
            world.removeConstraint(j.constraint.get());
    for (auto& s : shapes)
        if (s.alive && s.triggerInWorld)
            world.removeCollisionObject(s.triggerObject.get());
    for (auto& b : bodies)
        if (b.alive && b.inWorld)
            world.removeRigidBody(b.rb.get());
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyRecord& b) {
    if (!b.inWorld)
        return;
    for (std::uint32_t j : b.joints)
        RemoveJointFromWorld(joints[j]);
    world.removeRigidBody(b.rb.get());
    b.inWorld = false;
    // A body taken out and put back must not pass for one that rested through the step, since its
    // old contacts may no longer hold.
    b.restingAtStart = false;
    for (ShapeId s : b.shapes)
        RemoveTrigger(shapes[s.index]);
}

void PhysicsWorld::Impl::AddToWorld(BodyRecord& b) {
    if (b.inWorld || !b.enabled)
        return;
    // A group and mask of 0 fail the pair filter's first test against every other object, so the
    // body still moves but touches nothing.
    const bool collides = b.detectCollisions && b.group != 0;
    world.addRigidBody(b.rb.get(), collides ? static_cast<int>(b.group) : 0,
                       collides ? static_cast<int>(b.mask) : 0);
    // addRigidBody may hand the body the world's gravity, so the body's own choice is applied
    // after it.
    ApplyGravity(b);
    // Set before the loops below, because AddTrigger turns away a shape whose body is not in the
    // world.
    b.inWorld = true;
    for (ShapeId s : b.shapes)
        AddTrigger(shapes[s.index]);
    for (std::uint32_t j : b.joints)
        AddJointToWorld(joints[j]);
}

void PhysicsWorld::Impl::RemoveTrigger(ShapeRecord& s) {
    if (s.triggerInWorld) {
        world.removeCollisionObject(s.triggerObject.get());
        s.triggerInWorld = false;
    }
}

void PhysicsWorld::Impl::AddTrigger(ShapeRecord& s) {
    const BodyRecord& b = bodies[s.body];
    if (!s.trigger || s.triggerInWorld || !s.enabled || !b.inWorld || !b.detectCollisions)
        return;
    // Bullet computes the object's broad-phase bounds from its pose as it is added, so the pose
    // must be current by then.
    SyncTrigger(s);
    world.addCollisionObject(s.triggerObject.get(), static_cast<int>(s.data.layerBit),
                             static_cast<int>(s.data.collideMask));
    s.triggerInWorld = true;
}

void PhysicsWorld::Impl::SyncTrigger(ShapeRecord& s) {
    // Without rotation, a body at x = 5 and a shape at local x = 1 put the trigger at x = 6. For a
    // kinematic body BodyTransform gives the target pose, so the trigger goes where the body is
    // headed in the coming step.
    s.triggerObject->setWorldTransform(BodyTransform(bodies[s.body]) * s.local);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRecord& b) {
    if (b.useGravity) {
        b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.rb->setGravity(world.getGravity());
    } else {
        // Zero gravity alone would not last: without the flag, a later setGravity on the world
        // would give it back to an active body.
        b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.rb->setGravity(btVector3(0, 0, 0));
    }
}

// Needs the collision shape and childShapes to be up to date, since inertia, material and sweep
// size are taken from them. The old static and kinematic bits are cleared first, so that nothing
// of the previous type lingers.
void PhysicsWorld::Impl::ApplyMotionType(BodyRecord& b) {
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.type == BodyType::Static) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Bullet holds a bare pointer to the motion state, so it has to let go before the record
        // frees it.
        rb.setMotionState(nullptr);
        b.motion.reset();
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.forceActivationState(ISLAND_SLEEPING);
    } else if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // setMotionState copies the target into the body's pose at once, so a new motion state
        // must start from the current pose or the body would jump to the origin. An existing one
        // keeps its target.
        if (!b.motion) {
            b.motion = std::make_unique<KinematicMotionState>();
            b.motion->target = rb.getWorldTransform();
        }
        rb.setMotionState(b.motion.get());
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet skips sleeping bodies when it reads kinematic targets, so this body is kept
        // awake.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setMotionState(nullptr);
        b.motion.reset();
        btVector3 inertia(0, 0, 0);
        if (b.childShapes.empty()) {
            // 0.4 m r² with r = 0.5 gives a mass of 10 an inertia of 1 on each axis; an inertia of
            // 0 would make Bullet refuse all turning.
            const float k = 0.4f * b.mass * 0.25f;  // a half-unit sphere, so it can still turn
            inertia.setValue(k, k, k);
        } else {
            rb.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        }
        rb.setMassProps(b.mass, inertia);
        rb.forceActivationState(ACTIVE_TAG);
    }
    const bool solid = b.detectCollisions && !b.childShapes.empty();
    if (!solid)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // setMassProps with mass 0 marks the body static by itself; writing the gathered flags
    // afterwards undoes that for a kinematic body. ApplyMaterial reads the flags back and changes
    // its own bit, so it has to follow.
    rb.setCollisionFlags(flags);
    ApplyMaterial(b);
    ApplyLocks(b);
    // Bullet caches the world-space inverse inertia, which is out of date once the mass properties
    // change.
    rb.updateInertiaTensor();
    ApplyContinuous(b);
}

void PhysicsWorld::Impl::ApplyMaterial(BodyRecord& b) {
    btRigidBody& rb = *b.rb;
    const PhysicsMaterial* m =
        !b.compound && b.childShapes.size() == 1 ? &shapes[b.childShapes[0]].data.material : nullptr;
    // Bullet multiplies the two bodies' values (and clamps friction to 10, which 3 x 3 stays under).
    const bool plain = m && m->frictionCombine == CombineRule::Multiply &&
                       m->bounceCombine == CombineRule::Multiply && m->friction >= 0.f && m->friction <= 3.f;
    int flags = rb.getCollisionFlags();
    // Bullet runs the contact-added callback when either body carries the flag, so a contact goes
    // without it only if both are plain; frictions of 0.5 and 0.4 then give 0.2.
    if (plain) {
        rb.setFriction(m->friction);
        rb.setRestitution(m->bounciness);
        flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    } else {
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    }
    rb.setCollisionFlags(flags);
}

void PhysicsWorld::Impl::ApplyLocks(BodyRecord& b) {
    // A factor of 0 cancels forces and impulses on that world axis and 1 lets them through:
    // freezing only positions X and Z gives a linear factor of (0, 1, 0).
    const auto bit = [&](std::uint8_t f) { return (b.locks & f) ? 0.f : 1.f; };
    b.rb->setLinearFactor(btVector3(bit(kFreezePositionX), bit(kFreezePositionY), bit(kFreezePositionZ)));
    b.rb->setAngularFactor(btVector3(bit(kFreezeRotationX), bit(kFreezeRotationY), bit(kFreezeRotationZ)));
}

// Sweeps a sphere a little smaller than the body's thinnest extent, once it moves more than half of
// that extent in a step.
void PhysicsWorld::Impl::ApplyContinuous(BodyRecord& b) {
    // A threshold of 0 turns Bullet's sweep off; it is written explicitly so that values from an
    // earlier set-up do not stay behind.
    if (!b.continuous || b.childShapes.empty() || b.type == BodyType::Static) {
        b.rb->setCcdMotionThreshold(0);
        b.rb->setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 lo, hi;
    b.rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Half extents of 0.5, 0.1 and 1 give 0.1, hence a threshold of 0.05 and a sphere of radius
    // 0.09. The floor of 0.01 keeps a flat shape from bringing the threshold to 0, which would
    // turn the sweep off.
    const float inner = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
    b.rb->setCcdMotionThreshold(inner * 0.5f);
    b.rb->setCcdSweptSphereRadius(inner * 0.9f);
}

// Rebuilds the body's collision shape from its enabled solid shapes: the shape itself when there is one
// at the body origin, else a compound whose child i is childShapes[i].
void PhysicsWorld::Impl::RebuildCollisionShape(BodyRecord& b) {
    const bool wasInWorld = b.inWorld;
    // Leaving the world drops the pairs and contacts found with the old shape.
    RemoveFromWorld(b);
    b.childShapes.clear();
    b.group = 0;
    b.mask = 0;
    for (ShapeId id : b.shapes) {
        const ShapeRecord& s = shapes[id.index];
        if (s.trigger || !s.enabled)
            continue;
        b.childShapes.push_back(id.index);
        b.group |= s.data.layerBit;
        b.mask |= s.data.collideMask;
    }
    btCollisionShape* shape = &emptyShape;
    // The rigid body still points to the old compound until setCollisionShape below, so nothing in
    // between may use its shape.
    b.compound.reset();
    // The comparison is exact: any offset or rotation needs a compound, as a bare shape sits at
    // the body's origin.
    if (b.childShapes.size() == 1 && shapes[b.childShapes[0]].local == btTransform::getIdentity()) {
        shape = shapes[b.childShapes[0]].shape.get();
    } else if (!b.childShapes.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.childShapes.size()));
        for (std::uint32_t slot : b.childShapes)
            b.compound->addChildShape(shapes[slot].local, shapes[slot].shape.get());
        shape = b.compound.get();
    }
    b.rb->setCollisionShape(shape);
    // The one solid shape of a non-compound body, so contacts resolve their shape without the record.
    b.rb->setUserIndex3(b.compound || b.childShapes.empty() ? -1 : static_cast<int>(b.childShapes[0]));
    ApplyMotionType(b);
    if (wasInWorld || b.enabled)
        AddToWorld(b);
}

void PhysicsWorld::Impl::RefreshMasks() {
    for (auto& s : shapes) {
        if (!s.alive)
            continue;
        s.data.collideMask = layers.MaskOf(s.layer);
    }
    // Bullet receives masks only when an object is added, so each body is rebuilt, which merges
    // the new masks and re-adds the body with its triggers. The loop above must finish first.
    for (auto& b : bodies)
        if (b.alive)
            RebuildCollisionShape(b);
}

void PhysicsWorld::Impl::UpdateFigures() {
    figuresDirty = false;
    std::vector<std::uint32_t> root(bodies.size());
    for (std::uint32_t i = 0; i < root.size(); ++i)
        root[i] = i;
    // Follows the links up to the root, shortening the path on the way so that later searches take
    // fewer steps.
    const auto find = [&](std::uint32_t x) {
        while (root[x] != x)
            x = root[x] = root[root[x]];
        return x;
    };
    std::vector<bool> jointed(bodies.size(), false);
    for (const JointRecord& j : joints) {
        // A joint to the world links no two bodies, so a body held only by such joints keeps the
        // label 0.
        if (!j.alive || j.bodyB == PhysicsId<void>::kNone)
            continue;
        jointed[j.bodyA] = jointed[j.bodyB] = true;
        const std::uint32_t a = find(j.bodyA), b = find(j.bodyB);
        // The lower slot becomes the root, so a chain's root is its lowest slot: joints 5-3 and
        // 3-8 give bodies 3, 5 and 8 the figure 4.
        root[std::max(a, b)] = std::min(a, b);
    }
    for (std::uint32_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = bodies[i];
        const std::uint32_t figure = b.alive && jointed[i] ? find(i) + 1 : 0;
        if (figure == b.figure)
            continue;
        b.figure = figure;
        // The filter must hold the new label before the body rejoins. A pair judged while the
        // other body still has its old label is judged again when that body rejoins in turn.
        SetFilterFigure(i, figure);
        if (b.alive && b.inWorld && !filter.jointedBodiesCollide) {
            RemoveFromWorld(b);
            AddToWorld(b);
        }
    }
}

void PhysicsWorld::Impl::BeforeStep() {
    if (figuresDirty && !settings.jointedBodiesCollide)
        UpdateFigures();
    const bool carry = settings.readOnlyChangedPairs;
    for (std::uint32_t slot = 0; slot < bodies.size(); ++slot) {
        BodyRecord& b = bodies[slot];
        // Set before static bodies are skipped below, because they count as resting too.
        if (carry && b.alive)
            b.restingAtStart = b.inWorld && !b.rb->isActive();
        if (!b.alive || !b.inWorld || b.type == BodyType::Static)
            continue;
        stepStart[slot] = {b.rb->getWorldTransform(), b.rb->getLinearVelocity()};
    }
    // Bullet does not move plain collision objects, so triggers are brought to their bodies' poses
    // before every step.
    for (std::uint32_t slot : triggerShapes) {
        ShapeRecord& s = shapes[slot];
        if (s.triggerInWorld)
            SyncTrigger(s);
    }
}

// Bullet's own rule (speeds under the thresholds for two seconds) stays: this adds a second way to ask.
// Bullet clears the request at the end of a step for a body over its thresholds, so it is made again after
// every step; the island's sleep is decided in the next step, from every body's request.
void PhysicsWorld::Impl::MarkResting(float dt) {
    const float maxDistance2 = settings.restDistance * settings.restDistance;
    // trace(A^T B) = 1 + 2 cos(angle between the two orientations)
    const float minTrace = 1.f + 2.f * std::cos(settings.restAngle * 0.017453292f);
    // The 4 is 2 squared: a body may move at up to twice the sleep speeds and still count as
    // staying.
    const float maxLinear2 = 4.f * settings.sleepLinearSpeed * settings.sleepLinearSpeed;
    const float maxAngular2 = 4.f * settings.sleepAngularSpeed * settings.sleepAngularSpeed;
    for (BodyRecord& b : bodies) {
        if (!b.alive || !b.inWorld || b.type == BodyType::Static || b.kinematic || !b.rb->isActive())
            continue;
        btRigidBody& rb = *b.rb;
        const btTransform& now = rb.getWorldTransform();
        const btMatrix3x3& r0 = b.restAnchor.getBasis();
        const btMatrix3x3& r1 = now.getBasis();
        // The sum of the column dot products is the trace of A^T B. It is 3 for an unturned body
        // and falls as the angle grows, so a limit of 60 degrees means at least 2.
        const float trace = r0.getColumn(0).dot(r1.getColumn(0)) + r0.getColumn(1).dot(r1.getColumn(1)) +
                            r0.getColumn(2).dot(r1.getColumn(2));
        // A clock of 0, on a new body or after Wake, means there is no valid anchor yet.
        const bool stayed = b.restClock > 0.f &&
                            (now.getOrigin() - b.restAnchor.getOrigin()).length2() <= maxDistance2 &&
                            trace >= minTrace && rb.getLinearVelocity().length2() <= maxLinear2 &&
                            rb.getAngularVelocity().length2() <= maxAngular2;
        // The anchor moves only when a stay ends, so slow creep adds up against it instead of
        // passing unnoticed.
        if (!stayed) {
            b.restAnchor = now;
            b.restClock = dt;  // the first step of a new stay
            continue;
        }
        b.restClock += dt;
        // With dt 0.25 and restTime 0.5 the clock reads 0.25, 0.5 and 0.75, so the request comes
        // on the third step. Other activation states, such as disabled deactivation, are left
        // alone.
        if (b.restClock > settings.restTime && rb.getActivationState() == ACTIVE_TAG)
            rb.setActivationState(WANTS_DEACTIVATION);
    }
}

}  // namespace engine
