/*
 * Wraps a Bullet world behind ids. Each call finds the body or shape record for its id; a dead id
 * gives a neutral result or does nothing, except in AddShape, which throws. The records keep the
 * wanted state, and the setters push it into Bullet, rebuilding a collision shape or adding an
 * object again where a plain write is not enough. Solid shapes form their body's collision shape,
 * while each trigger has a collision object of its own. Step simulates and then builds the events
 * and contacts that callers read before the next step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ShapeFactory.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

using namespace physics_internal;

namespace {

// Bullet's damping is a per-second fraction removed; drag is an exponential decay rate.
float DragToDamping(float drag) {
    // Bullet keeps (1 - damping) of the velocity over a second, so this leaves exp(-drag) of it:
    // drag 1 gives a damping of about 0.632. Zero or negative drag gives no damping.
    return drag <= 0.f ? 0.f : 1.f - std::exp(-drag);
}

}  // namespace

// ------------------------------------------------------------------------------------------------ world

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Stays in this file because deleting through the unique_ptr needs Impl to be a complete type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Configure(const PhysicsWorldSettings& settings) {
    Impl& w = *impl_;
    // Compared before the settings are overwritten, since the old value is gone afterwards.
    const bool refilter = settings.jointedBodiesCollide != w.settings.jointedBodiesCollide;
    w.settings = settings;
    w.filter.jointedBodiesCollide = settings.jointedBodiesCollide;
    for (BodyRecord& b : w.bodies)
        if (b.alive)
            w.ApplySleeping(b);
    // Bullet runs its pair filter when a pair forms, so pairs that already exist would keep the
    // old answer. Taking the bodies of a figure out and adding them again has their pairs filtered
    // under the new flag; bodies with figure 0 are not touched.
    if (refilter) {
        w.UpdateFigures();
        for (BodyRecord& b : w.bodies)
            if (b.alive && b.inWorld && b.figure != 0) {
                w.RemoveFromWorld(b);
                w.AddToWorld(b);
            }
    }
}

const PhysicsWorldSettings& PhysicsWorld::Settings() const {
    return impl_->settings;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl_->world.setGravity(ToBt(gravity));
    // Bullet does not move sleeping bodies, so those that use gravity are woken. Bodies outside
    // the world or without gravity are left as they are.
    for (BodyRecord& b : impl_->bodies)
        if (b.alive && b.inWorld && b.type == BodyType::Dynamic && b.useGravity)
            Impl::Wake(b);
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (impl_->layers.Collide(a, b) == collide)
        return;
    impl_->layers.SetCollide(a, b, collide);
    // Every shape carries a collide mask copied from the layer table when it was added, so a
    // changed table has no effect until the masks are refreshed.
    impl_->RefreshMasks();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return impl_->layers.Collide(a, b);
}

void PhysicsWorld::Step(float dt) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times;
    // isfinite then catches infinity.
    if (!(dt > 0.f) || !std::isfinite(dt))
        throw std::invalid_argument("physics step must be a positive finite time, got " + std::to_string(dt));
    impl_->BeforeStep();
    // With 0 substeps Bullet simulates the whole dt at once and skips its own time accumulator, so
    // one Step is exactly one simulation step and the caller decides the rate.
    impl_->world.stepSimulation(dt, 0, dt);
    ++impl_->steps;
    if (impl_->settings.restTime > 0.f)
        impl_->MarkResting(dt);
    // Runs last so that the events describe the state after this step, resting bodies included.
    impl_->BuildEvents();
}

std::uint64_t PhysicsWorld::StepCount() const {
    return impl_->steps;
}

std::size_t PhysicsWorld::TouchingPairCount() const {
    return impl_->previousPairs.size();  // the latest step's pairs, kept for the next step's merge
}

// The span views the world's own list, which the next Step builds anew, so it must not be kept
// across steps.
std::span<const PhysicsEvent> PhysicsWorld::Events() const {
    return impl_->events;
}

std::span<const ContactPoint> PhysicsWorld::Contacts(const PhysicsEvent& event) const {
    const auto& all = impl_->contacts;
    // The sum is made in size_t so that it cannot wrap in a narrower type. First contact 6 with a
    // count of 4 needs at least 10 contacts, otherwise the result is empty. Pass events of the
    // latest step only: the check covers the range, not which step the event came from.
    if (event.firstContact + static_cast<std::size_t>(event.contactCount) > all.size())
        return {};
    return std::span<const ContactPoint>(all).subspan(event.firstContact, event.contactCount);
}

namespace {

// Closest hit whose shape (compound children included) is on an accepted layer.
struct LayerRayCallback final : btCollisionWorld::RayResultCallback {
    const RecordStore<BodyRecord>* bodies;
    const RecordStore<ShapeRecord>* shapes;
    std::uint32_t layerMask;
    bool hitTriggers;
    // Stays kNone until a hit is accepted, which is how Raycast tells a miss from a hit.
    std::uint32_t shape = PhysicsId<void>::kNone;
    btVector3 normal;

    LayerRayCallback(const RecordStore<BodyRecord>* b, const RecordStore<ShapeRecord>* s, std::uint32_t mask,
                     bool triggers)
        : bodies(b), shapes(s), layerMask(mask), hitTriggers(triggers) {}

    // Coarse test on a whole object, made before the ray is tested against its shape. It reads
    // only the broadphase proxy and the user indices, so addSingleResult still has to check the
    // layer of the shape that was struck.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Bullet's default user index is -1, so an object without a body slot is skipped here and
        // never used as an index below.
        if (o->getUserIndex() < 0)
            return false;
        if (o->getUserIndex2() != kNoTrigger && !hitTriggers)
            return false;
        // The group is read as a set of layer bits, and one bit shared with the mask is enough to
        // pass.
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
    }

    // Bullet calls this for a hit nearer than the closest so far. Returning m_closestHitFraction
    // unchanged rejects the hit and keeps the ray's length, so a shape on an unwanted layer does
    // not hide one behind it. Returning the hit's own fraction accepts it and shortens the ray.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        std::uint32_t slot;
        // On a trigger the second user index is the shape slot itself. On a body it is kNoTrigger,
        // and the shape must be found through the body's child list.
        if (o->getUserIndex2() != kNoTrigger) {
            slot = static_cast<std::uint32_t>(o->getUserIndex2());
        } else {
            const BodyRecord& b = (*bodies)[static_cast<std::size_t>(o->getUserIndex())];
            if (b.childShapes.empty())
                return m_closestHitFraction;
            int child = 0;
            // For a compound, Bullet reports the child's index in m_triangleIndex. A body with a
            // single shape has no such index and uses entry 0. Missing shape info gives -1, which
            // the range check below turns into a rejected hit.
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
        // Bullet says whether the normal is already in world space; a local one is turned by the
        // object's rotation.
        normal = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) const {
    const Vec3 dir = direction.Normalized();
    // The negated comparison rejects a NaN distance as well as zero and negative ones.
    if (dir.SqrLength() == 0.f || !(maxDistance > 0.f))
        return std::nullopt;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    LayerRayCallback cb(&impl_->bodies, &impl_->shapes, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, cb);
    if (cb.shape == PhysicsId<void>::kNone)
        return std::nullopt;
    RaycastHit hit;
    // The fraction runs from 0 at the origin to 1 at the far end, so 0.25 of a 20 unit ray is a
    // distance of 5. It can be used along dir directly because dir has unit length.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal.normalized());
    hit.shape = impl_->ShapeIdOf(cb.shape);
    hit.body = impl_->IdOf(impl_->shapes[cb.shape].body);
    return hit;
}

// ----------------------------------------------------------------------------------------------- bodies

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    // Only dynamic bodies need a valid mass; for the others desc.mass is ignored and 0 is stored,
    // which Bullet takes to mean immovable.
    if (desc.type == BodyType::Dynamic && !(desc.mass > 0.f && std::isfinite(desc.mass)))
        throw std::invalid_argument("physics body mass must be positive, got " + std::to_string(desc.mass));
    Impl& w = *impl_;
    const std::uint32_t slot = Impl::Allocate(w.bodies, w.freeBodies);
    BodyRecord& b = w.bodies[slot];
    b.alive = true;
    b.figure = 0;
    b.serial = w.nextSerial++;
    b.tag = desc.tag;
    b.type = desc.type;
    // These arrays run parallel to the body slots. They grow when a new highest slot appears, and
    // a reused slot has its entries overwritten below.
    if (w.bodyFilter.size() <= slot) {
        w.bodyFilter.resize(slot + 1);
        w.stepStart.resize(slot + 1);
    }
    w.bodyFilter[slot] = desc.type == BodyType::Dynamic ? kFilterDynamic : 0;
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
    b.restClock = 0.f;
    // The body starts on the shared empty shape because it owns no shapes yet; the start pose
    // comes from the info, as no motion state is given.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, &w.emptyShape);
    info.m_startWorldTransform = ToBt(desc.pose);
    info.m_friction = 0.5f;
    b.rb.emplace(info);
    // The way back from a Bullet object to its record: the ray callback reads the slot from here
    // and uses the second index to tell bodies from triggers.
    b.rb->setUserIndex(static_cast<int>(slot));
    b.rb->setUserIndex2(kNoTrigger);
    b.rb->setDamping(DragToDamping(b.drag), DragToDamping(b.angularDrag));
    w.ApplySleeping(b);
    // Without this, interpolating before the first step would blend from a pose the body never
    // had.
    w.stepStart[slot] = {b.rb->getWorldTransform(), btVector3(0, 0, 0)};
    w.RebuildCollisionShape(b);
    return {slot, b.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *impl_;
    BodyRecord* b = w.Body(id);
    if (!b)
        return;
    // Joints go first, since a Bullet constraint refers to the bodies it connects. The loop relies
    // on DestroyJoint taking the joint off this body's list.
    while (!b->joints.empty())
        w.DestroyJoint(b->joints.back());
    // Bullet's world holds plain pointers, so the body has to leave it before its objects are
    // freed.
    w.RemoveFromWorld(*b);
    for (ShapeId s : b->shapes) {
        ShapeRecord& r = w.shapes[s.index];
        if (r.trigger)
            w.triggerShapes.erase(std::remove(w.triggerShapes.begin(), w.triggerShapes.end(), s.index),
                                  w.triggerShapes.end());
        // The trigger object points at the shape, so it is released before the shape.
        r.triggerObject.reset();
        r.shape.reset();
        r.alive = false;
        // The raised generation makes old ids fail their look-up: once slot 3 of generation 1 is
        // freed, its next user gets generation 2.
        ++r.generation;
        w.freeShapes.push_back(s.index);
    }
    b->shapes.clear();
    b->childShapes.clear();
    // The rigid body holds plain pointers to its motion state and collision shape, so it is
    // destroyed before them.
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
        Impl::Wake(*b);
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

// Gives the pose only for an enabled, awake, non-kinematic dynamic body. Otherwise it returns
// false and leaves `pose` untouched, so the caller can skip bodies the simulation is not moving.
bool PhysicsWorld::MovingPose(BodyId id, Pose& pose) const {
    const BodyRecord* b = impl_->Body(id);
    if (!b || !b->enabled || b->type != BodyType::Dynamic || b->kinematic ||
        b->rb->getActivationState() == ISLAND_SLEEPING)
        return false;
    pose = FromBt(b->rb->getWorldTransform());
    return true;
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    Impl& w = *impl_;
    BodyRecord* b = w.Body(id);
    if (!b)
        return;
    const btTransform t = ToBt(pose);
    // The stored target must follow, or a kinematic body would be driven back to its old target at
    // the next step.
    if (b->motion)
        b->motion->target = t;
    b->rb->setCenterOfMassTransform(t);
    // Bullet derives a kinematic body's velocity from the difference between this transform and
    // the current one. Setting both makes the move a teleport with no velocity.
    b->rb->setInterpolationWorldTransform(t);
    // Moves the start of the blend too: a teleport from x = 0 to x = 100 would otherwise be shown
    // at 50 for alpha 0.5.
    w.stepStart[id.index].pose = t;
    if (b->inWorld) {
        // Refreshes the broadphase box now, so that a raycast made before the next step finds the
        // body at its new place.
        w.world.updateSingleAabb(b->rb.get());
        if (b->type == BodyType::Dynamic)
            Impl::Wake(*b);
    }
    // Triggers are separate collision objects, so they do not follow the rigid body by themselves.
    for (ShapeId s : b->shapes) {
        ShapeRecord& r = w.shapes[s.index];
        if (r.triggerInWorld) {
            w.SyncTrigger(r);
            w.world.updateSingleAabb(r.triggerObject.get());
        }
    }
}

// Only stores the target. The body gets there during the next Step, and Bullet derives a velocity
// from the move, so touching bodies are pushed instead of overlapped. A body without a motion
// record is teleported.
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
    // Alpha 0 is the pose at the start of the latest step and 1 the current pose: from x = 2 to x
    // = 4, alpha 0.25 gives 2.5. Values outside that range are clamped, so the pose is never
    // extrapolated.
    const float t = std::clamp(alpha, 0.f, 1.f);
    const btTransform& previous = impl_->stepStart[id.index].pose;
    const btVector3 p = previous.getOrigin().lerp(now.getOrigin(), t);
    const btQuaternion q = previous.getRotation().slerp(now.getRotation(), t);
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
    // A sleeping body is not integrated, so without the wake the new velocity would not move it.
    Impl::Wake(*b);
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
    Impl::Wake(*b);
}

void PhysicsWorld::AddImpulse(BodyId id, Vec3 impulse, Vec3 worldPoint) {
    BodyRecord* b = impl_->Body(id);
    if (!b || b->type == BodyType::Static || b->kinematic)
        return;
    // Bullet expects an offset from the centre of mass, not a world point. A point at (1, 2, 0) on
    // a body centred at (1, 1, 0) gives the offset (0, 1, 0); a zero offset pushes without spin.
    b->rb->applyImpulse(ToBt(impulse), ToBt(worldPoint) - b->rb->getCenterOfMassPosition());
    Impl::Wake(*b);
}

float PhysicsWorld::Mass(BodyId id) const {
    const BodyRecord* b = impl_->Body(id);
    return b ? b->mass : 0.f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord* b = impl_->Body(id);
    if (!b || b->type == BodyType::Static)
        return;
    // Checked after the look-up, so a bad mass throws only for a live dynamic body and is ignored
    // for a dead or static one.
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
    // Bullet sorts a body into its lists and filter groups when it is added, so the motion type is
    // changed while the body is outside. The remembered state keeps a body that was already out
    // from being added.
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
    // Detection is part of how the collision shape is built. The shape records stay on the body,
    // so switching detection on again needs nothing from the caller.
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
    // A resting body must wake to start falling, or to react when its gravity is switched off.
    if (b->type == BodyType::Dynamic && !b->kinematic)
        Impl::Wake(*b);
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
    if (BodyRecord* b = impl_->Body(id)) {
        b->reportStay = on;
        // The pairs kept from the last step were built under the old setting, so they are marked
        // as out of date; SetShapeTag does the same for a new tag.
        impl_->pairsStale = true;
    }
}

void PhysicsWorld::Sleep(BodyId id) {
    BodyRecord* b = impl_->Body(id);
    // Bullet's setActivationState has no effect on a body whose deactivation is disabled, so such
    // a body stays awake.
    if (b && b->type == BodyType::Dynamic && !b->kinematic)
        b->rb->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRecord* b = impl_->Body(id);
    if (b && b->type == BodyType::Dynamic && !b->kinematic)
        Impl::Wake(*b);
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
    // Checking the description and building the shape come before a slot is taken, so a throw from
    // either leaves no half-filled record behind.
    ValidateShapeDesc(desc);
    auto shape = MakeBulletShape(desc);
    const std::uint32_t slot = Impl::Allocate(w.shapes, w.freeShapes);
    ShapeRecord& s = w.shapes[slot];
    BodyRecord& b = w.bodies[bodyId.index];
    s.alive = true;
    s.serial = w.nextSerial++;
    if (w.shapeSerials.size() <= slot)
        w.shapeSerials.resize(slot + 1);
    w.shapeSerials[slot] = s.serial;
    s.tag = desc.tag;
    s.body = bodyId.index;
    s.name = desc.name;
    s.layer = desc.layer;
    s.trigger = desc.trigger;
    s.enabled = true;
    s.local = btTransform(ToBt(desc.rotation.Normalized()), ToBt(desc.center));
    s.shape = std::move(shape);
    s.data.material = desc.material;
    // One bit per layer: layer 3 gives 8. The ray callback tests this bit against its mask.
    s.data.layerBit = 1u << desc.layer;
    s.data.collideMask = w.layers.MaskOf(desc.layer);
    // Bullet keeps this address, so the record must stay where it is for as long as the shape
    // exists.
    s.shape->setUserPointer(&s.data);
    s.shape->setUserIndex(static_cast<int>(slot));
    const ShapeId id{slot, s.generation};
    b.shapes.push_back(id);
    if (s.trigger) {
        s.triggerObject = std::make_unique<btCollisionObject>();
        s.triggerObject->setCollisionShape(s.shape.get());
        // No contact response lets bodies pass through while overlaps are still found.
        s.triggerObject->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                           btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips a pair when neither object is active. A trigger that never deactivates
        // keeps its overlap with a sleeping body alive.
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
        // The shape is already off the body's list, so the rebuilt collision shape no longer uses
        // it and it can be freed below.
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
    // The view points into the record, so it is valid only while the shape lives.
    return s ? std::string_view(s->name) : std::string_view();
}

std::uint64_t PhysicsWorld::ShapeTag(ShapeId id) const {
    const ShapeRecord* s = impl_->Shape(id);
    return s ? s->tag : 0;
}

void PhysicsWorld::SetShapeTag(ShapeId id, std::uint64_t tag) {
    if (ShapeRecord* s = impl_->Shape(id)) {
        s->tag = tag;
        impl_->pairsStale = true;
    }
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
    // Bullet takes an object's filter group and mask when it is added, so a trigger has to be
    // added again to change layer. A solid shape shares its body's collision shape, which is
    // rebuilt.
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
    if (ShapeRecord* s = impl_->Shape(id)) {
        s->data.material = material;
        // A trigger has no contact response, so its material is stored but no body needs updating.
        if (!s->trigger)
            impl_->ApplyMaterial(impl_->bodies[s->body]);
    }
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
    // A disabled trigger leaves the world on its own. A disabled solid shape keeps its record, and
    // its body's collision shape is rebuilt.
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

}  // namespace engine
