#pragma once
// The private state of one PhysicsWorld: Bullet's world and its parts, the records behind the handles and
// the step's touching pairs and events. Internal to engine/physics. The methods live by concern: body and
// world membership and stepping in WorldState.cpp, contact events in ContactEvents.cpp, joints in
// engine/physics/PhysicsWorldJoints.cpp; the public PhysicsWorld calls in engine/physics/PhysicsWorld.cpp.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/LayerCollisionTable.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/RecordStore.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

namespace physics_internal {

// A solid part's collision object carries this instead of a trigger shape slot (user index 2).
inline constexpr int kNoTrigger = -1;

// Broad-phase filter, one per world: layer masks, same-body, trigger-trigger, static-static pairs and
// (with jointedBodiesCollide off) pairs within one figure. Bullet asks it for every candidate overlap, so it
// reads only the two collision objects and a small per-body array, never the body records.
struct PairFilter final : btOverlapFilterCallback {
    const std::vector<std::uint32_t>* bodyFilter = nullptr;  // by body slot: figure | kFilterDynamic
    bool jointedBodiesCollide = true;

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
        const std::uint32_t f0 = (*bodyFilter)[static_cast<std::size_t>(b0)];
        const std::uint32_t f1 = (*bodyFilter)[static_cast<std::size_t>(b1)];
        if (!((f0 | f1) & kFilterDynamic))
            return false;
        if (jointedBodiesCollide || t0 || t1)
            return true;
        const std::uint32_t figure = f0 & ~kFilterDynamic;
        return figure == 0 || figure != (f1 & ~kFilterDynamic);
    }
};

}  // namespace physics_internal

struct PhysicsWorld::Impl {
    using BodyRecord = physics_internal::BodyRecord;
    using ShapeRecord = physics_internal::ShapeRecord;
    using JointRecord = physics_internal::JointRecord;
    using JointKind = physics_internal::JointKind;
    using TouchingPair = physics_internal::TouchingPair;
    using ManifoldKey = physics_internal::ManifoldKey;
    template <class Record>
    using RecordStore = physics_internal::RecordStore<Record>;
    static constexpr std::uint32_t kFilterDynamic = physics_internal::kFilterDynamic;

    // Bullet's world with one hook: the touching manifolds are read between the narrow phase and the
    // solver. The narrow phase has just written them and the solver's island pass reads the same bytes
    // next, so the read costs no trip to memory; after the step the solver has pushed them out of the cache.
    // The contacts' points and normals are the narrow phase's and the solver leaves them as they are.
    class DynamicsWorld final : public btDiscreteDynamicsWorld {
    public:
        DynamicsWorld(Impl& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                      btConstraintSolver* solver, btCollisionConfiguration* config)
            : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), _owner(owner) {}

    protected:
        void solveConstraints(btContactSolverInfo& info) override {
            _owner.CollectTouchingPairs();
            btDiscreteDynamicsWorld::solveConstraints(info);
        }

    private:
        Impl& _owner;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{*this, &dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;
    btRigidBody fixedBody{0.f, nullptr, nullptr};  // "the world" end of joints
    physics_internal::PairFilter filter;

    LayerCollisionTable layers;
    RecordStore<BodyRecord> bodies;
    RecordStore<ShapeRecord> shapes;
    RecordStore<JointRecord> joints;
    std::vector<std::uint32_t> freeBodies, freeShapes, freeJoints;
    std::vector<std::uint32_t> triggerShapes;  // slots of live trigger shapes
    PhysicsWorldSettings settings;
    // A joint came or went: with jointedBodiesCollide off, figures are recomputed before the next step.
    bool figuresDirty = false;
    std::uint64_t nextSerial = 1;
    std::uint64_t steps = 0;

    std::vector<std::uint32_t> bodyFilter;               // by body slot, for the pair filter
    std::vector<physics_internal::StepStart> stepStart;  // by body slot
    std::vector<std::uint64_t> shapeSerials;  // by shape slot: creation serial, the pairs' sort key
    // A shape tag or a body's stay reporting changed: the kept pair records are refreshed before the next
    // events are built.
    bool pairsStale = false;

    std::vector<TouchingPair> previousPairs, currentPairs;
    std::vector<physics_internal::PairNames> pairNames;  // by TouchingPair::names
    std::vector<std::uint32_t> freePairNames;
    std::vector<ManifoldKey> touching;         // the manifolds read in the latest step, sorted
    std::vector<ManifoldKey> touchingScratch;  // the sort's second buffer
    bool touchingRead = false;  // the latest step read them (a step too short to simulate does not)
    std::vector<PhysicsEvent> events;
    std::vector<ContactPoint> contacts;

    Impl();
    ~Impl();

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
    static std::uint32_t Allocate(RecordStore<Record>& store, std::vector<std::uint32_t>& freeList) {
        if (!freeList.empty()) {
            const std::uint32_t slot = freeList.back();
            freeList.pop_back();
            return slot;
        }
        store.emplace_back();
        return static_cast<std::uint32_t>(store.size() - 1);
    }

    // --- world membership ---
    void RemoveFromWorld(BodyRecord& b);
    void AddToWorld(BodyRecord& b);
    void RemoveTrigger(ShapeRecord& s);
    void AddTrigger(ShapeRecord& s);
    const btTransform& BodyTransform(const BodyRecord& b) const {
        return b.kinematic && b.motion ? b.motion->target : b.rb->getWorldTransform();
    }

    void SyncTrigger(ShapeRecord& s);
    void ApplyGravity(BodyRecord& b);

    // --- body set-up ---
    bool IsMoving(const BodyRecord& b) const { return b.type == BodyType::Dynamic; }

    void ApplyMotionType(BodyRecord& b);
    // Code woke or pushed the body: it sleeps again only after a fresh stay (see MarkResting).
    static void Wake(BodyRecord& b) {
        b.rb->activate(true);
        b.restClock = 0.f;
    }
    void ApplySleeping(BodyRecord& b) const {
        b.rb->setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
    }
    // Labels every body with its chain of joints; bodies whose label changed rejoin the world, so their
    // pairs pass the pair filter again.
    void UpdateFigures();
    void ApplyLocks(BodyRecord& b);

    // Sweeps a sphere a little smaller than the body's thinnest extent, once it moves more than half of
    // that extent in a step.
    void ApplyContinuous(BodyRecord& b);

    // Rebuilds the body's collision shape from its enabled solid shapes: the shape itself when there is one
    // at the body origin, else a compound whose child i is childShapes[i].
    void RebuildCollisionShape(BodyRecord& b);
    void RefreshMasks();

    // Shape slot touched on `object` by a contact whose child index is `index`.
    std::uint32_t ResolveShape(const btCollisionObject* object, int index) const;

    // --- joints ---
    void RemoveJointFromWorld(JointRecord& j);
    void AddJointToWorld(JointRecord& j);
    btRigidBody& RigidOrWorld(std::uint32_t slot) {
        return slot == PhysicsId<void>::kNone ? fixedBody : *bodies[slot].rb;
    }

    void ApplyHingeSettings(JointRecord& j);
    void WakeJointBodies(const JointRecord& j);

    // Constraint frames: x along `axis`, y along `secondary` (orthogonalised), at `anchor` on body A; the
    // frame on B (or the world) is where that frame is now.
    void MakeFrames(std::uint32_t a, std::uint32_t b, Vec3 anchor, Vec3 axis, Vec3 secondary,
                    btTransform& inA, btTransform& inB);
    static btVector3 btPlaneSpace1Y(const btVector3& n);
    JointId AddJoint(JointKind kind, BodyId bodyA, BodyId bodyB, bool collideConnected,
                     std::unique_ptr<btTypedConstraint> (*make)(Impl&, std::uint32_t, std::uint32_t,
                                                                const void*),
                     const void* desc);
    void DestroyJoint(std::uint32_t slot);

    void SetFilterFigure(std::uint32_t slot, std::uint32_t figure) {
        std::uint32_t& f = bodyFilter[slot];
        f = (f & kFilterDynamic) | figure;
    }
    // Friction and bounciness on the rigid body itself when its one solid shape combines by Multiply (what
    // Bullet does without a callback); otherwise the contact-added callback combines the shapes' materials.
    void ApplyMaterial(BodyRecord& b);

    // --- events ---
    // Reads the touching manifolds into `touching`, sorted by the shapes' creation serials: during the
    // step, right after its narrow phase (DynamicsWorld).
    void CollectTouchingPairs();
    TouchingPair MakePair(const ManifoldKey& k);
    void ReleasePair(const TouchingPair& t) { freePairNames.push_back(t.names); }
    void RefreshPairRecords();
    // Asleep (or static) when the latest step began and not reporting stay: its contacts cannot have
    // changed in that step (see CollectTouchingPairs).
    bool Resting(const BodyRecord& b) const;
    // A solid pair of two Resting bodies whose shapes are still alive and enabled.
    bool Unchanged(const TouchingPair& t) const;
    Vec3 VelocityAtStepStart(BodyId id) const;
    // `contacts` is the pair's manifold in this step, for the events that carry its points.
    void Emit(PhysicsEventKind kind, const TouchingPair& t, const ManifoldKey* contacts);

    // The manifold's points, deepest first; normals point towards self.
    void AppendContacts(const btPersistentManifold& m, bool selfIsBody0);
    void BuildEvents();

    // --- stepping ---
    void BeforeStep();
    // With restTime set: bodies that stayed put for restTime ask to sleep, whatever their speeds say (Bullet
    // sleeps an island when every body in it asks; a body that moves on asks no longer).
    void MarkResting(float dt);
};

}  // namespace engine
