#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ShapeFactory.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using namespace physics_internal;

namespace {

constexpr int kNoTrigger = -1;

// Bullet's damping is a per-second fraction removed; drag is an exponential decay rate.
float DragToDamping(float drag) {
    return drag <= 0.f ? 0.f : 1.f - std::exp(-drag);
}

}  // namespace

// Broad-phase filter, one per world: layer masks, same-body and static-static pairs.
struct PairFilter final : btOverlapFilterCallback {
    const std::deque<BodyRecord>* bodies = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int b0 = o0->getUserIndex(), b1 = o1->getUserIndex();
        if (b0 == b1)
            return false;
        const bool t0 = o0->getUserIndex2() != kNoTrigger, t1 = o1->getUserIndex2() != kNoTrigger;
        if (t0 && t1)
            return false;
        return (*bodies)[b0].type == BodyType::Dynamic || (*bodies)[b1].type == BodyType::Dynamic;
    }
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;
    btRigidBody fixedBody{0.f, nullptr, nullptr};  // "the world" end of joints
    PairFilter filter;

    LayerCollisionTable layers;
    std::deque<BodyRecord> bodies;
    std::deque<ShapeRecord> shapes;
    std::deque<JointRecord> joints;
    std::vector<std::uint32_t> freeBodies, freeShapes, freeJoints;
    std::vector<std::uint32_t> triggerShapes;  // slots of live trigger shapes
    std::uint64_t nextSerial = 1;
    std::uint64_t steps = 0;

    std::vector<TouchingPair> previousPairs, currentPairs;
    std::vector<PhysicsEvent> events;
    std::vector<ContactPoint> contacts;

    Impl() {
        InstallContactCallbacks();
        filter.bodies = &bodies;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Deterministic solving: fixed iteration order (no randomisation), one fixed seed per world.
        world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        solver.setRandSeed(0);
        world.setGravity(btVector3(0, -9.81f, 0));
        fixedBody.setUserIndex(-1);
    }

    ~Impl() {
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

    // --- lookup ---
    BodyRecord* Body(BodyId id) {
        if (id.index >= bodies.size())
            return nullptr;
        BodyRecord& b = bodies[id.index];
        return b.alive && b.generation == id.generation ? &b : nullptr;
    }
    ShapeRecord* Shape(ShapeId id) {
        if (id.index >= shapes.size())
            return nullptr;
        ShapeRecord& s = shapes[id.index];
        return s.alive && s.generation == id.generation ? &s : nullptr;
    }
    JointRecord* Joint(JointId id) {
        if (id.index >= joints.size())
            return nullptr;
        JointRecord& j = joints[id.index];
        return j.alive && j.generation == id.generation ? &j : nullptr;
    }
    BodyId IdOf(std::uint32_t slot) const { return {slot, bodies[slot].generation}; }
    ShapeId ShapeIdOf(std::uint32_t slot) const { return {slot, shapes[slot].generation}; }

    template <class Record>
    static std::uint32_t Allocate(std::deque<Record>& store, std::vector<std::uint32_t>& freeList) {
        if (!freeList.empty()) {
            const std::uint32_t slot = freeList.back();
            freeList.pop_back();
            return slot;
        }
        store.emplace_back();
        return static_cast<std::uint32_t>(store.size() - 1);
    }

    // --- world membership ---
    void RemoveFromWorld(BodyRecord& b) {
        if (!b.inWorld)
            return;
        for (std::uint32_t j : b.joints)
            RemoveJointFromWorld(joints[j]);
        world.removeRigidBody(b.rb.get());
        b.inWorld = false;
        for (ShapeId s : b.shapes)
            RemoveTrigger(shapes[s.index]);
    }

    void AddToWorld(BodyRecord& b) {
        if (b.inWorld || !b.enabled)
            return;
        const bool collides = b.detectCollisions && b.group != 0;
        world.addRigidBody(b.rb.get(), collides ? static_cast<int>(b.group) : 0,
                           collides ? static_cast<int>(b.mask) : 0);
        ApplyGravity(b);
        b.inWorld = true;
        for (ShapeId s : b.shapes)
            AddTrigger(shapes[s.index]);
        for (std::uint32_t j : b.joints)
            AddJointToWorld(joints[j]);
    }

    void RemoveTrigger(ShapeRecord& s) {
        if (s.triggerInWorld) {
            world.removeCollisionObject(s.triggerObject.get());
            s.triggerInWorld = false;
        }
    }

    void AddTrigger(ShapeRecord& s) {
        const BodyRecord& b = bodies[s.body];
        if (!s.trigger || s.triggerInWorld || !s.enabled || !b.inWorld || !b.detectCollisions)
            return;
        SyncTrigger(s);
        world.addCollisionObject(s.triggerObject.get(), static_cast<int>(s.data.layerBit),
                                 static_cast<int>(s.data.collideMask));
        s.triggerInWorld = true;
    }

    const btTransform& BodyTransform(const BodyRecord& b) const {
        return b.kinematic && b.motion ? b.motion->target : b.rb->getWorldTransform();
    }

    void SyncTrigger(ShapeRecord& s) {
        s.triggerObject->setWorldTransform(BodyTransform(bodies[s.body]) * s.local);
    }

    void ApplyGravity(BodyRecord& b) {
        if (b.useGravity) {
            b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.rb->setGravity(world.getGravity());
        } else {
            b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.rb->setGravity(btVector3(0, 0, 0));
        }
    }

    // --- body set-up ---
    bool IsMoving(const BodyRecord& b) const { return b.type == BodyType::Dynamic; }

    void ApplyMotionType(BodyRecord& b) {
        btRigidBody& rb = *b.rb;
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (b.type == BodyType::Static) {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            rb.setMotionState(nullptr);
            b.motion.reset();
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.forceActivationState(ISLAND_SLEEPING);
        } else if (b.kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (!b.motion) {
                b.motion = std::make_unique<KinematicMotionState>();
                b.motion->target = rb.getWorldTransform();
            }
            rb.setMotionState(b.motion.get());
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb.setMotionState(nullptr);
            b.motion.reset();
            btVector3 inertia(0, 0, 0);
            if (b.childShapes.empty()) {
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
        rb.setCollisionFlags(flags);
        ApplyLocks(b);
        rb.updateInertiaTensor();
        ApplyContinuous(b);
    }

    void ApplyLocks(BodyRecord& b) {
        const auto bit = [&](std::uint8_t f) { return (b.locks & f) ? 0.f : 1.f; };
        b.rb->setLinearFactor(btVector3(bit(kFreezePositionX), bit(kFreezePositionY), bit(kFreezePositionZ)));
        b.rb->setAngularFactor(
            btVector3(bit(kFreezeRotationX), bit(kFreezeRotationY), bit(kFreezeRotationZ)));
    }

    // Sweeps a sphere a little smaller than the body's thinnest extent, once it moves more than half of
    // that extent in a step.
    void ApplyContinuous(BodyRecord& b) {
        if (!b.continuous || b.childShapes.empty() || b.type == BodyType::Static) {
            b.rb->setCcdMotionThreshold(0);
            b.rb->setCcdSweptSphereRadius(0);
            return;
        }
        btVector3 lo, hi;
        b.rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float inner = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
        b.rb->setCcdMotionThreshold(inner * 0.5f);
        b.rb->setCcdSweptSphereRadius(inner * 0.9f);
    }

    // Rebuilds the body's collision shape from its enabled solid shapes: the shape itself when there is one
    // at the body origin, else a compound whose child i is childShapes[i].
    void RebuildCollisionShape(BodyRecord& b) {
        const bool wasInWorld = b.inWorld;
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
        b.compound.reset();
        if (b.childShapes.size() == 1 && shapes[b.childShapes[0]].local == btTransform::getIdentity()) {
            shape = shapes[b.childShapes[0]].shape.get();
        } else if (!b.childShapes.empty()) {
            b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.childShapes.size()));
            for (std::uint32_t slot : b.childShapes)
                b.compound->addChildShape(shapes[slot].local, shapes[slot].shape.get());
            shape = b.compound.get();
        }
        b.rb->setCollisionShape(shape);
        ApplyMotionType(b);
        if (wasInWorld || b.enabled)
            AddToWorld(b);
    }

    void RefreshMasks() {
        for (auto& s : shapes) {
            if (!s.alive)
                continue;
            s.data.collideMask = layers.MaskOf(s.layer);
        }
        for (auto& b : bodies)
            if (b.alive)
                RebuildCollisionShape(b);
    }

    // Shape slot touched on `object` by a contact whose child index is `index`.
    std::uint32_t ResolveShape(const btCollisionObject* object, int index) const {
        const int trigger = object->getUserIndex2();
        if (trigger != kNoTrigger)
            return static_cast<std::uint32_t>(trigger);
        const BodyRecord& b = bodies[static_cast<std::size_t>(object->getUserIndex())];
        if (b.childShapes.empty())
            return PhysicsId<void>::kNone;
        if (b.compound)
            return index >= 0 && static_cast<std::size_t>(index) < b.childShapes.size()
                       ? b.childShapes[static_cast<std::size_t>(index)]
                       : PhysicsId<void>::kNone;
        return b.childShapes[0];
    }

    // --- joints ---
    void RemoveJointFromWorld(JointRecord& j) {
        if (j.inWorld) {
            world.removeConstraint(j.constraint.get());
            j.inWorld = false;
        }
    }

    void AddJointToWorld(JointRecord& j) {
        if (j.inWorld || !bodies[j.bodyA].inWorld)
            return;
        if (j.bodyB != PhysicsId<void>::kNone && !bodies[j.bodyB].inWorld)
            return;
        world.addConstraint(j.constraint.get(), !j.collideConnected);
        j.inWorld = true;
    }

    btRigidBody& RigidOrWorld(std::uint32_t slot) {
        return slot == PhysicsId<void>::kNone ? fixedBody : *bodies[slot].rb;
    }

    void ApplyHingeSettings(JointRecord& j) {
        auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
        if (j.useLimits)
            c->setAngularLowerLimit(btVector3(j.limits.min * kDegToRad, 0, 0)),
                c->setAngularUpperLimit(btVector3(j.limits.max * kDegToRad, 0, 0));
        else
            c->setAngularLowerLimit(btVector3(1, 0, 0)), c->setAngularUpperLimit(btVector3(-1, 0, 0));
        c->enableSpring(3, j.useSpring);
        c->setStiffness(3, j.spring.strength);
        c->setDamping(3, j.spring.damper);
        c->setEquilibriumPoint(3, j.spring.targetAngle * kDegToRad);
        WakeJointBodies(j);
    }

    void WakeJointBodies(const JointRecord& j) {
        bodies[j.bodyA].rb->activate(true);
        if (j.bodyB != PhysicsId<void>::kNone)
            bodies[j.bodyB].rb->activate(true);
    }

    // Constraint frames: x along `axis`, y along `secondary` (orthogonalised), at `anchor` on body A; the
    // frame on B (or the world) is where that frame is now.
    void MakeFrames(std::uint32_t a, std::uint32_t b, Vec3 anchor, Vec3 axis, Vec3 secondary,
                    btTransform& inA, btTransform& inB) {
        btVector3 x = ToBt(axis);
        if (x.length2() < 1e-12f)
            throw std::invalid_argument("joint axis must not be zero");
        x.normalize();
        btVector3 y = ToBt(secondary);
        y = y - x * x.dot(y);
        if (y.length2() < 1e-8f)
            y = btPlaneSpace1Y(x);
        y.normalize();
        const btVector3 z = x.cross(y);
        const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        inA = btTransform(basis, ToBt(anchor));
        const btTransform world = bodies[a].rb->getWorldTransform() * inA;
        inB = b == PhysicsId<void>::kNone ? world : bodies[b].rb->getWorldTransform().inverse() * world;
    }

    static btVector3 btPlaneSpace1Y(const btVector3& n) {
        btVector3 p(0, 0, 0), q(0, 0, 0);
        btPlaneSpace1(n, p, q);
        return p;
    }

    JointId AddJoint(JointKind kind, BodyId bodyA, BodyId bodyB, bool collideConnected,
                     std::unique_ptr<btTypedConstraint> (*make)(Impl&, std::uint32_t, std::uint32_t,
                                                                const void*),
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
        if (slotB != PhysicsId<void>::kNone)
            bodies[slotB].joints.push_back(slot);
        return {slot, j.generation};
    }

    void DestroyJoint(std::uint32_t slot) {
        JointRecord& j = joints[slot];
        RemoveJointFromWorld(j);
        const auto drop = [&](std::uint32_t body) {
            if (body == PhysicsId<void>::kNone)
                return;
            auto& list = bodies[body].joints;
            list.erase(std::remove(list.begin(), list.end(), slot), list.end());
            bodies[body].rb->activate(true);
        };
        drop(j.bodyA);
        drop(j.bodyB);
        j.constraint.reset();
        j.alive = false;
        ++j.generation;
        freeJoints.push_back(slot);
    }

    // --- events ---
    void CollectTouchingPairs() {
        currentPairs.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0)
                continue;
            const btManifoldPoint& p = m->getContactPoint(0);
            const std::uint32_t s0 = ResolveShape(m->getBody0(), p.m_index0);
            const std::uint32_t s1 = ResolveShape(m->getBody1(), p.m_index1);
            if (s0 == PhysicsId<void>::kNone || s1 == PhysicsId<void>::kNone)
                continue;
            const ShapeRecord& r0 = shapes[s0];
            const ShapeRecord& r1 = shapes[s1];
            const bool zeroFirst = r0.serial < r1.serial;
            const std::uint32_t a = zeroFirst ? s0 : s1, b = zeroFirst ? s1 : s0;
            const ShapeRecord& ra = shapes[a];
            const ShapeRecord& rb = shapes[b];
            TouchingPair t;
            t.keyA = ra.serial;
            t.keyB = rb.serial;
            t.shapeA = a;
            t.shapeB = b;
            t.idA = ShapeIdOf(a);
            t.idB = ShapeIdOf(b);
            t.bodyA = IdOf(ra.body);
            t.bodyB = IdOf(rb.body);
            t.tagA = ra.tag;
            t.tagB = rb.tag;
            t.trigger = ra.trigger || rb.trigger;
            t.reportStay = bodies[ra.body].reportStay || bodies[rb.body].reportStay;
            t.manifold = m;
            t.aIsBody0 = zeroFirst;
            currentPairs.push_back(t);
        }
        std::sort(currentPairs.begin(), currentPairs.end());
        // Two manifolds for one shape pair (rare, e.g. right after a rebuild) count as one touch.
        currentPairs.erase(
            std::unique(currentPairs.begin(), currentPairs.end(),
                        [](const TouchingPair& x, const TouchingPair& y) { return x.SameKey(y); }),
            currentPairs.end());
    }

    Vec3 VelocityAtStepStart(BodyId id) const {
        const BodyRecord& b = bodies[id.index];
        if (!b.alive || b.generation != id.generation)
            return {};
        return FromBt(b.previousVelocity);
    }

    void Emit(PhysicsEventKind kind, const TouchingPair& t, bool withContacts) {
        for (int side = 0; side < 2; ++side) {
            const bool selfIsA = side == 0;
            PhysicsEvent e;
            e.kind = kind;
            e.self = selfIsA ? t.idA : t.idB;
            e.other = selfIsA ? t.idB : t.idA;
            e.selfBody = selfIsA ? t.bodyA : t.bodyB;
            e.otherBody = selfIsA ? t.bodyB : t.bodyA;
            e.selfTag = selfIsA ? t.tagA : t.tagB;
            e.otherTag = selfIsA ? t.tagB : t.tagA;
            e.relativeVelocity = VelocityAtStepStart(e.selfBody) - VelocityAtStepStart(e.otherBody);
            if (withContacts && t.manifold) {
                e.firstContact = static_cast<std::uint32_t>(contacts.size());
                AppendContacts(*t.manifold, selfIsA == t.aIsBody0);
                e.contactCount = static_cast<std::uint32_t>(contacts.size()) - e.firstContact;
            }
            events.push_back(e);
        }
    }

    // The manifold's points, deepest first; normals point towards self.
    void AppendContacts(const btPersistentManifold& m, bool selfIsBody0) {
        const std::size_t start = contacts.size();
        for (int i = 0; i < m.getNumContacts(); ++i) {
            const btManifoldPoint& p = m.getContactPoint(i);
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 n = selfIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            const btVector3& onOther = selfIsBody0 ? p.m_positionWorldOnB : p.m_positionWorldOnA;
            contacts.push_back({FromBt(onOther), FromBt(n), p.getDistance()});
        }
        // A manifold holds at most four points: an insertion sort keeps equal depths in Bullet's order
        // without the buffer std::stable_sort would allocate on every contact of every step.
        for (std::size_t i = start + 1; i < contacts.size(); ++i) {
            for (std::size_t j = i; j > start && contacts[j].separation < contacts[j - 1].separation; --j)
                std::swap(contacts[j], contacts[j - 1]);
        }
    }

    void BuildEvents() {
        events.clear();
        contacts.clear();
        CollectTouchingPairs();
        auto prev = previousPairs.begin();
        auto cur = currentPairs.begin();
        while (prev != previousPairs.end() || cur != currentPairs.end()) {
            if (cur == currentPairs.end() || (prev != previousPairs.end() && *prev < *cur)) {
                Emit(prev->trigger ? PhysicsEventKind::TriggerExit : PhysicsEventKind::CollisionExit, *prev,
                     false);
                ++prev;
            } else if (prev == previousPairs.end() || *cur < *prev) {
                Emit(cur->trigger ? PhysicsEventKind::TriggerEnter : PhysicsEventKind::CollisionEnter, *cur,
                     !cur->trigger);
                ++cur;
            } else {
                if (cur->trigger)
                    Emit(PhysicsEventKind::TriggerStay, *cur, false);
                else if (cur->reportStay)
                    Emit(PhysicsEventKind::CollisionStay, *cur, true);
                ++prev;
                ++cur;
            }
        }
        for (auto& t : currentPairs)
            t.manifold = nullptr;
        std::swap(previousPairs, currentPairs);
    }

    // --- stepping ---
    void BeforeStep() {
        for (BodyRecord& b : bodies) {
            if (!b.alive || !b.inWorld || b.type == BodyType::Static)
                continue;
            b.previous = b.rb->getWorldTransform();
            b.previousVelocity = b.rb->getLinearVelocity();
        }
        for (std::uint32_t slot : triggerShapes) {
            ShapeRecord& s = shapes[slot];
            if (s.triggerInWorld)
                SyncTrigger(s);
        }
    }
};

// ------------------------------------------------------------------------------------------------ world

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl_->world.setGravity(ToBt(gravity));
    for (BodyRecord& b : impl_->bodies)
        if (b.alive && b.inWorld && b.type == BodyType::Dynamic && b.useGravity)
            b.rb->activate(true);
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (impl_->layers.Collide(a, b) == collide)
        return;
    impl_->layers.SetCollide(a, b, collide);
    impl_->RefreshMasks();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return impl_->layers.Collide(a, b);
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.f) || !std::isfinite(dt))
        throw std::invalid_argument("physics step must be a positive finite time, got " + std::to_string(dt));
    impl_->BeforeStep();
    impl_->world.stepSimulation(dt, 0, dt);
    ++impl_->steps;
    impl_->BuildEvents();
}

std::uint64_t PhysicsWorld::StepCount() const {
    return impl_->steps;
}

std::span<const PhysicsEvent> PhysicsWorld::Events() const {
    return impl_->events;
}

std::span<const ContactPoint> PhysicsWorld::Contacts(const PhysicsEvent& event) const {
    const auto& all = impl_->contacts;
    if (event.firstContact + static_cast<std::size_t>(event.contactCount) > all.size())
        return {};
    return std::span<const ContactPoint>(all).subspan(event.firstContact, event.contactCount);
}

namespace {

// Closest hit whose shape (compound children included) is on an accepted layer.
struct LayerRayCallback final : btCollisionWorld::RayResultCallback {
    const std::deque<BodyRecord>* bodies;
    const std::deque<ShapeRecord>* shapes;
    std::uint32_t layerMask;
    bool hitTriggers;
    std::uint32_t shape = PhysicsId<void>::kNone;
    btVector3 normal;

    LayerRayCallback(const std::deque<BodyRecord>* b, const std::deque<ShapeRecord>* s, std::uint32_t mask,
                     bool triggers)
        : bodies(b), shapes(s), layerMask(mask), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() < 0)
            return false;
        if (o->getUserIndex2() != kNoTrigger && !hitTriggers)
            return false;
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        std::uint32_t slot;
        if (o->getUserIndex2() != kNoTrigger) {
            slot = static_cast<std::uint32_t>(o->getUserIndex2());
        } else {
            const BodyRecord& b = (*bodies)[static_cast<std::size_t>(o->getUserIndex())];
            if (b.childShapes.empty())
                return m_closestHitFraction;
            int child = 0;
            if (b.compound)
                child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            if (child < 0 || static_cast<std::size_t>(child) >= b.childShapes.size())
                return m_closestHitFraction;
            slot = b.childShapes[static_cast<std::size_t>(child)];
        }
        if (!(((*shapes)[slot].data.layerBit) & layerMask))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        shape = slot;
        normal = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) const {
    const Vec3 dir = direction.Normalized();
    if (dir.SqrLength() == 0.f || !(maxDistance > 0.f))
        return std::nullopt;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    LayerRayCallback cb(&impl_->bodies, &impl_->shapes, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, cb);
    if (cb.shape == PhysicsId<void>::kNone)
        return std::nullopt;
    RaycastHit hit;
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal.normalized());
    hit.shape = impl_->ShapeIdOf(cb.shape);
    hit.body = impl_->IdOf(impl_->shapes[cb.shape].body);
    return hit;
}

// ----------------------------------------------------------------------------------------------- bodies

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    if (desc.type == BodyType::Dynamic && !(desc.mass > 0.f && std::isfinite(desc.mass)))
        throw std::invalid_argument("physics body mass must be positive, got " + std::to_string(desc.mass));
    Impl& w = *impl_;
    const std::uint32_t slot = Impl::Allocate(w.bodies, w.freeBodies);
    BodyRecord& b = w.bodies[slot];
    b.alive = true;
    b.serial = w.nextSerial++;
    b.tag = desc.tag;
    b.type = desc.type;
    b.kinematic = desc.type == BodyType::Dynamic && desc.kinematic;
    b.useGravity = desc.useGravity;
    b.detectCollisions = desc.detectCollisions;
    b.continuous = desc.continuousCollision;
    b.reportStay = desc.reportCollisionStay;
    b.enabled = true;
    b.mass = desc.type == BodyType::Dynamic ? desc.mass : 0.f;
    b.drag = desc.drag;
    b.angularDrag = desc.angularDrag;
    b.locks = desc.constraints;
    b.previousVelocity = btVector3(0, 0, 0);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, &w.emptyShape);
    info.m_startWorldTransform = ToBt(desc.pose);
    info.m_friction = 0.5f;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(static_cast<int>(slot));
    b.rb->setUserIndex2(kNoTrigger);
    b.rb->setDamping(DragToDamping(b.drag), DragToDamping(b.angularDrag));
    b.previous = b.rb->getWorldTransform();
    w.RebuildCollisionShape(b);
    return {slot, b.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *impl_;
    BodyRecord* b = w.Body(id);
    if (!b)
        return;
    while (!b->joints.empty())
        w.DestroyJoint(b->joints.back());
    w.RemoveFromWorld(*b);
    for (ShapeId s : b->shapes) {
        ShapeRecord& r = w.shapes[s.index];
        if (r.trigger)
            w.triggerShapes.erase(std::remove(w.triggerShapes.begin(), w.triggerShapes.end(), s.index),
                                  w.triggerShapes.end());
        r.triggerObject.reset();
        r.shape.reset();
        r.alive = false;
        ++r.generation;
        w.freeShapes.push_back(s.index);
    }
    b->shapes.clear();
    b->childShapes.clear();
    b->rb.reset();
    b->motion.reset();
    b->compound.reset();
    b->alive = false;
    ++b->generation;
    w.freeBodies.push_back(id.index);
}

bool PhysicsWorld::IsAlive(BodyId id) const {
    return impl_->Body(id) != nullptr;
}

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    BodyRecord* b = impl_->Body(id);
    if (!b || b->enabled == enabled)
        return;
    b->enabled = enabled;
    if (enabled) {
        impl_->AddToWorld(*b);
        b->rb->activate(true);
    } else {
        impl_->RemoveFromWorld(*b);
    }
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b && b->enabled;
}

std::uint64_t PhysicsWorld::BodyTag(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b ? b->tag : 0;
}

void PhysicsWorld::SetBodyTag(BodyId id, std::uint64_t tag) {
    if (BodyRecord* b = impl_->Body(id))
        b->tag = tag;
}

std::span<const ShapeId> PhysicsWorld::BodyShapes(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b ? std::span<const ShapeId>(b->shapes) : std::span<const ShapeId>();
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b ? FromBt(impl_->BodyTransform(*b)) : Pose{};
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    Impl& w = *impl_;
    BodyRecord* b = w.Body(id);
    if (!b)
        return;
    const btTransform t = ToBt(pose);
    if (b->motion)
        b->motion->target = t;
    b->rb->setCenterOfMassTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    b->previous = t;
    if (b->inWorld) {
        w.world.updateSingleAabb(b->rb.get());
        if (b->type == BodyType::Dynamic)
            b->rb->activate(true);
    }
    for (ShapeId s : b->shapes) {
        ShapeRecord& r = w.shapes[s.index];
        if (r.triggerInWorld) {
            w.SyncTrigger(r);
            w.world.updateSingleAabb(r.triggerObject.get());
        }
    }
}

void PhysicsWorld::MoveKinematic(BodyId id, const Pose& target) {
    BodyRecord* b = impl_->Body(id);
    if (!b)
        return;
    if (!b->motion) {
        SetPose(id, target);
        return;
    }
    b->motion->target = ToBt(target);
}

Pose PhysicsWorld::InterpolatedPose(BodyId id, float alpha) const {
    const BodyRecord* b = impl_->Body(id);
    if (!b)
        return {};
    const btTransform& now = b->rb->getWorldTransform();
    if (b->type == BodyType::Static || !b->inWorld)
        return FromBt(now);
    const float t = std::clamp(alpha, 0.f, 1.f);
    const btVector3 p = b->previous.getOrigin().lerp(now.getOrigin(), t);
    const btQuaternion q = b->previous.getRotation().slerp(now.getRotation(), t);
    return {FromBt(p), FromBt(q)};
}

Vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b ? FromBt(b->rb->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 v) {
    BodyRecord* b = impl_->Body(id);
    if (!b || b->type == BodyType::Static || b->kinematic)
        return;
    b->rb->setLinearVelocity(ToBt(v));
    b->rb->activate(true);
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b ? FromBt(b->rb->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 v) {
    BodyRecord* b = impl_->Body(id);
    if (!b || b->type == BodyType::Static || b->kinematic)
        return;
    b->rb->setAngularVelocity(ToBt(v));
    b->rb->activate(true);
}

void PhysicsWorld::AddImpulse(BodyId id, Vec3 impulse, Vec3 worldPoint) {
    BodyRecord* b = impl_->Body(id);
    if (!b || b->type == BodyType::Static || b->kinematic)
        return;
    b->rb->applyImpulse(ToBt(impulse), ToBt(worldPoint) - b->rb->getCenterOfMassPosition());
    b->rb->activate(true);
}

float PhysicsWorld::Mass(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b ? b->mass : 0.f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord* b = impl_->Body(id);
    if (!b || b->type == BodyType::Static)
        return;
    if (!(mass > 0.f && std::isfinite(mass)))
        throw std::invalid_argument("physics body mass must be positive, got " + std::to_string(mass));
    b->mass = mass;
    impl_->ApplyMotionType(*b);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b && b->kinematic;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    BodyRecord* b = impl_->Body(id);
    if (!b || b->type == BodyType::Static || b->kinematic == kinematic)
        return;
    const bool wasInWorld = b->inWorld;
    impl_->RemoveFromWorld(*b);
    if (!kinematic && b->motion) {
        // Leave from the pose it was driven to.
        b->rb->setCenterOfMassTransform(b->motion->target);
        b->rb->setInterpolationWorldTransform(b->motion->target);
    }
    b->kinematic = kinematic;
    impl_->ApplyMotionType(*b);
    if (wasInWorld)
        impl_->AddToWorld(*b);
}

bool PhysicsWorld::DetectsCollisions(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b && b->detectCollisions;
}

void PhysicsWorld::SetDetectCollisions(BodyId id, bool detect) {
    BodyRecord* b = impl_->Body(id);
    if (!b || b->detectCollisions == detect)
        return;
    b->detectCollisions = detect;
    impl_->RebuildCollisionShape(*b);
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b && b->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool use) {
    BodyRecord* b = impl_->Body(id);
    if (!b)
        return;
    b->useGravity = use;
    impl_->ApplyGravity(*b);
    if (b->type == BodyType::Dynamic && !b->kinematic)
        b->rb->activate(true);
}

void PhysicsWorld::SetDrag(BodyId id, float drag, float angularDrag) {
    BodyRecord* b = impl_->Body(id);
    if (!b)
        return;
    b->drag = std::max(0.f, drag);
    b->angularDrag = std::max(0.f, angularDrag);
    b->rb->setDamping(DragToDamping(b->drag), DragToDamping(b->angularDrag));
}

void PhysicsWorld::SetConstraints(BodyId id, std::uint8_t locks) {
    BodyRecord* b = impl_->Body(id);
    if (!b)
        return;
    b->locks = locks;
    impl_->ApplyLocks(*b);
}

std::uint8_t PhysicsWorld::Constraints(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b ? b->locks : 0;
}

void PhysicsWorld::SetContinuousCollision(BodyId id, bool on) {
    BodyRecord* b = impl_->Body(id);
    if (!b)
        return;
    b->continuous = on;
    impl_->ApplyContinuous(*b);
}

void PhysicsWorld::SetReportCollisionStay(BodyId id, bool on) {
    if (BodyRecord* b = impl_->Body(id))
        b->reportStay = on;
}

void PhysicsWorld::Sleep(BodyId id) {
    BodyRecord* b = impl_->Body(id);
    if (b && b->type == BodyType::Dynamic && !b->kinematic)
        b->rb->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRecord* b = impl_->Body(id);
    if (b && b->type == BodyType::Dynamic && !b->kinematic)
        b->rb->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b && b->type == BodyType::Dynamic && !b->kinematic &&
           b->rb->getActivationState() == ISLAND_SLEEPING;
}

// ----------------------------------------------------------------------------------------------- shapes

ShapeId PhysicsWorld::AddShape(BodyId bodyId, const ShapeDesc& desc) {
    Impl& w = *impl_;
    if (!w.Body(bodyId))
        throw std::invalid_argument("physics shape '" + desc.name + "': its body is not alive");
    ValidateShapeDesc(desc);
    auto shape = MakeBulletShape(desc);
    const std::uint32_t slot = Impl::Allocate(w.shapes, w.freeShapes);
    ShapeRecord& s = w.shapes[slot];
    BodyRecord& b = w.bodies[bodyId.index];
    s.alive = true;
    s.serial = w.nextSerial++;
    s.tag = desc.tag;
    s.body = bodyId.index;
    s.name = desc.name;
    s.layer = desc.layer;
    s.trigger = desc.trigger;
    s.enabled = true;
    s.local = btTransform(ToBt(desc.rotation.Normalized()), ToBt(desc.center));
    s.shape = std::move(shape);
    s.data.material = desc.material;
    s.data.layerBit = 1u << desc.layer;
    s.data.collideMask = w.layers.MaskOf(desc.layer);
    s.shape->setUserPointer(&s.data);
    s.shape->setUserIndex(static_cast<int>(slot));
    const ShapeId id{slot, s.generation};
    b.shapes.push_back(id);
    if (s.trigger) {
        s.triggerObject = std::make_unique<btCollisionObject>();
        s.triggerObject->setCollisionShape(s.shape.get());
        s.triggerObject->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                           btCollisionObject::CF_KINEMATIC_OBJECT);
        s.triggerObject->forceActivationState(DISABLE_DEACTIVATION);
        s.triggerObject->setUserIndex(static_cast<int>(bodyId.index));
        s.triggerObject->setUserIndex2(static_cast<int>(slot));
        w.triggerShapes.push_back(slot);
        w.AddTrigger(s);
    } else {
        w.RebuildCollisionShape(b);
    }
    return id;
}

void PhysicsWorld::RemoveShape(ShapeId id) {
    Impl& w = *impl_;
    ShapeRecord* s = w.Shape(id);
    if (!s)
        return;
    BodyRecord& b = w.bodies[s->body];
    b.shapes.erase(std::remove(b.shapes.begin(), b.shapes.end(), id), b.shapes.end());
    if (s->trigger) {
        w.RemoveTrigger(*s);
        w.triggerShapes.erase(std::remove(w.triggerShapes.begin(), w.triggerShapes.end(), id.index),
                              w.triggerShapes.end());
    } else {
        w.RebuildCollisionShape(b);
    }
    s->triggerObject.reset();
    s->shape.reset();
    s->alive = false;
    ++s->generation;
    w.freeShapes.push_back(id.index);
}

bool PhysicsWorld::IsAlive(ShapeId id) const {
    return impl_->Shape(id) != nullptr;
}

BodyId PhysicsWorld::ShapeBody(ShapeId id) const {
    const ShapeRecord* s = impl_->Shape(id);
    return s ? impl_->IdOf(s->body) : BodyId{};
}

std::string_view PhysicsWorld::ShapeName(ShapeId id) const {
    const ShapeRecord* s = impl_->Shape(id);
    return s ? std::string_view(s->name) : std::string_view();
}

std::uint64_t PhysicsWorld::ShapeTag(ShapeId id) const {
    const ShapeRecord* s = impl_->Shape(id);
    return s ? s->tag : 0;
}

void PhysicsWorld::SetShapeTag(ShapeId id, std::uint64_t tag) {
    if (ShapeRecord* s = impl_->Shape(id))
        s->tag = tag;
}

int PhysicsWorld::ShapeLayer(ShapeId id) const {
    const ShapeRecord* s = impl_->Shape(id);
    return s ? s->layer : 0;
}

void PhysicsWorld::SetShapeLayer(ShapeId id, int layer) {
    Impl& w = *impl_;
    ShapeRecord* s = w.Shape(id);
    if (!s || s->layer == layer)
        return;
    const std::uint32_t mask = w.layers.MaskOf(layer);  // validates the layer
    s->layer = layer;
    s->data.layerBit = 1u << layer;
    s->data.collideMask = mask;
    if (s->trigger) {
        w.RemoveTrigger(*s);
        w.AddTrigger(*s);
    } else {
        w.RebuildCollisionShape(w.bodies[s->body]);
    }
}

bool PhysicsWorld::IsTrigger(ShapeId id) const {
    const ShapeRecord* s = impl_->Shape(id);
    return s && s->trigger;
}

void PhysicsWorld::SetShapeMaterial(ShapeId id, const PhysicsMaterial& material) {
    if (ShapeRecord* s = impl_->Shape(id))
        s->data.material = material;
}

PhysicsMaterial PhysicsWorld::ShapeMaterial(ShapeId id) const {
    const ShapeRecord* s = impl_->Shape(id);
    return s ? s->data.material : PhysicsMaterial{};
}

void PhysicsWorld::SetShapeEnabled(ShapeId id, bool enabled) {
    Impl& w = *impl_;
    ShapeRecord* s = w.Shape(id);
    if (!s || s->enabled == enabled)
        return;
    s->enabled = enabled;
    if (s->trigger) {
        if (enabled)
            w.AddTrigger(*s);
        else
            w.RemoveTrigger(*s);
    } else {
        w.RebuildCollisionShape(w.bodies[s->body]);
    }
}

bool PhysicsWorld::IsShapeEnabled(ShapeId id) const {
    const ShapeRecord* s = impl_->Shape(id);
    return s && s->enabled;
}

// ----------------------------------------------------------------------------------------------- joints

JointId PhysicsWorld::CreateHinge(const HingeDesc& desc) {
    auto make = [](Impl& w, std::uint32_t a, std::uint32_t b,
                   const void* p) -> std::unique_ptr<btTypedConstraint> {
        const auto& d = *static_cast<const HingeDesc*>(p);
        btTransform inA, inB;
        const Vec3 helper = std::abs(d.axis.Normalized().y) < 0.9f ? Vec3::Up() : Vec3::Forward();
        w.MakeFrames(a, b, d.anchor, d.axis, helper, inA, inB);
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*w.bodies[a].rb, w.RigidOrWorld(b), inA,
                                                                  inB, RO_XYZ);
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
    impl_->ApplyHingeSettings(j);
    impl_->AddJointToWorld(j);
    return id;
}

JointId PhysicsWorld::CreateConeTwist(const ConeTwistDesc& desc) {
    auto make = [](Impl& w, std::uint32_t a, std::uint32_t b,
                   const void* p) -> std::unique_ptr<btTypedConstraint> {
        const auto& d = *static_cast<const ConeTwistDesc*>(p);
        btTransform inA, inB;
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
    JointRecord* j = impl_->Joint(id);
    if (!j || j->kind != JointKind::Hinge)
        return;
    j->spring = spring;
    impl_->ApplyHingeSettings(*j);
}

void PhysicsWorld::SetHingeUseSpring(JointId id, bool use) {
    JointRecord* j = impl_->Joint(id);
    if (!j || j->kind != JointKind::Hinge)
        return;
    j->useSpring = use;
    impl_->ApplyHingeSettings(*j);
}

void PhysicsWorld::SetHingeLimits(JointId id, const HingeLimits& limits) {
    JointRecord* j = impl_->Joint(id);
    if (!j || j->kind != JointKind::Hinge)
        return;
    j->limits = limits;
    impl_->ApplyHingeSettings(*j);
}

void PhysicsWorld::SetHingeUseLimits(JointId id, bool use) {
    JointRecord* j = impl_->Joint(id);
    if (!j || j->kind != JointKind::Hinge)
        return;
    j->useLimits = use;
    impl_->ApplyHingeSettings(*j);
}

float PhysicsWorld::HingeAngle(JointId id) const {
    JointRecord* j = impl_->Joint(id);
    if (!j || j->kind != JointKind::Hinge)
        return 0.f;
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get());
    c->calculateTransforms();
    return c->getAngle(0) * kRadToDeg;
}

}  // namespace engine
