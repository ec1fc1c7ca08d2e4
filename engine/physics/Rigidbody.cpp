/*
 * Ties a scene component to one body in the physics world. Awake creates the body switched off,
 * OnEnabled places it at the transform and switches it on, OnDisabled switches it off, and Release
 * destroys it and hands its colliders on. Setters for authored values store the field first and
 * forward it only if a body exists, so values set before Awake reach the body through the
 * description Awake fills. Pose calls that move the transform also refresh `_synced`, the stamp
 * that marks body and transform as matching.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/reflect/FieldTable.h"

namespace engine {

void Rigidbody::DescribeFields(FieldTable<Rigidbody>& f) {
    f.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Field("interpolate", &Rigidbody::interpolate)
        .Field("continuousCollision", &Rigidbody::continuousCollision)
        .Field("collisionStayEvents", &Rigidbody::collisionStayEvents)
        .Field("constraints", &Rigidbody::constraints);
}

PhysicsWorld* Rigidbody::World() const {
    // Null before Awake and after Release. A disabled body still yields the world, so setters and
    // getters keep reaching it while it is out of the simulation.
    return _module && _body ? &_module->_world : nullptr;
}

bool Rigidbody::InSimulation() const {
    return _module && _body && _module->_world.IsBodyEnabled(_body);
}

void Rigidbody::Awake() {
    _module = &PhysicsModule::Of(GetRuntime());
    const Transform& t = GetTransform();
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.pose = {t.Position(), t.Rotation()};
    d.mass = mass;
    d.kinematic = isKinematic;
    d.useGravity = useGravity;
    d.detectCollisions = detectCollisions;
    d.continuousCollision = continuousCollision;
    d.reportCollisionStay = collisionStayEvents;
    d.drag = drag;
    d.angularDrag = angularDrag;
    d.constraints = constraints;
    PhysicsWorld& world = _module->_world;
    _body = world.CreateBody(d);
    _tag = _module->_bodies.Add(this);
    world.SetBodyTag(_body, _tag);
    // Stays out of the simulation until OnEnabled has adopted the colliders and refreshed the
    // pose.
    world.SetBodyEnabled(_body, false);
    _depth = 0;
    // Counts ancestors: a root object gets 0, its grandchild 2.
    for (const SceneObject* o = GetObject().Parent(); o; o = o->Parent())
        ++_depth;
    _module->_bodyOrder.push_back(this);
    // The entry was appended regardless of depth, so the parents-first order no longer holds until
    // it is rebuilt.
    _module->_orderDirty = true;
    _synced = _module->Now();
}

void Rigidbody::AdoptColliders() {
    for (Collider* c : GetObject().GetComponentsInChildren<Collider>()) {
        // Skips colliders that are already here, have no module yet, are inactive, or belong to a
        // nearer body further down.
        if (c->_body == this || !c->_module || !c->IsActiveAndEnabled() || c->NearestBody() != this)
            continue;
        // Detaching first takes the collider off whatever it was attached to before this body
        // existed, so its shape is not left there as well.
        c->Detach();
        c->Attach();
    }
}

void Rigidbody::OnEnabled() {
    if (!_body)
        return;
    // Adoption runs on the first enable only; later enables reuse the colliders already attached.
    if (!_adopted) {
        _adopted = true;
        AdoptColliders();
    }
    // Back where the transform is now (it may have moved while out of the simulation).
    const Transform& t = GetTransform();
    // Set before enabling, so the body enters the simulation at its current place and not at the
    // old one.
    _module->_world.SetPose(_body, {t.Position(), t.Rotation()});
    _module->_world.SetBodyEnabled(_body, true);
    _synced = _module->Now();
}

void Rigidbody::OnDisabled() {
    if (_body)
        _module->_world.SetBodyEnabled(_body, false);
    _showingInterpolated = false;
}

void Rigidbody::Release() {
    if (!_module || !_body)
        return;
    const BodyId body = _body;
    // From here World() returns null and a second Release, such as the destructor's after
    // OnDestroyed, returns at once. The local copy keeps the id for DestroyBody.
    _body = {};
    // Colliders that stay re-home: to an ancestor's body, or static.
    const std::vector<Collider*> colliders = std::move(_colliders);
    // The loop walks the local list, so changes to the member list during Attach cannot disturb
    // the iteration.
    _colliders.clear();
    for (Collider* c : colliders) {
        c->_body = nullptr;
        c->_shape = {};  // goes with the body
        // Colliders that are inactive or being destroyed are only unlinked, with no body and no
        // shape.
        if (c->IsActiveAndEnabled() && !c->IsDestroyPending() && !c->GetObject().IsDestroyPending())
            c->Attach();
    }
    _module->_world.DestroyBody(body);
    _module->_bodies.Remove(_tag);
    auto& order = _module->_bodyOrder;
    // Removal keeps the relative order of the remaining bodies, so they need no new sort.
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    _module->_poseWritesDirty = true;
}

void Rigidbody::OnDestroyed() {
    Release();
}

Rigidbody::~Rigidbody() {
    Release();
}

// --- state ------------------------------------------------------------------------------------------------

Vec3 Rigidbody::Velocity() const {
    const PhysicsWorld* w = World();
    return w ? w->LinearVelocity(_body) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (PhysicsWorld* w = World())
        w->SetLinearVelocity(_body, v);
}

Vec3 Rigidbody::PointVelocity(Vec3 worldPoint) const {
    // With velocity (1,0,0), spin (0,0,2) and a point 3 units along x from the body, the cross
    // product is (0,6,0) and the result (1,6,0). Without a body it is zero.
    return Velocity() + Vec3::Cross(AngularVelocity(), worldPoint - Position());
}

Vec3 Rigidbody::AngularVelocity() const {
    const PhysicsWorld* w = World();
    return w ? w->AngularVelocity(_body) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 v) {
    if (PhysicsWorld* w = World())
        w->SetAngularVelocity(_body, v);
}

void Rigidbody::AddImpulse(Vec3 impulse) {
    // Applied at the body's own position, so there is no lever arm about it.
    if (PhysicsWorld* w = World())
        w->AddImpulse(_body, impulse, w->GetPose(_body).position);
}

void Rigidbody::AddImpulseAtPosition(Vec3 impulse, Vec3 worldPoint) {
    if (PhysicsWorld* w = World())
        w->AddImpulse(_body, impulse, worldPoint);
}

void Rigidbody::SetMass(float m) {
    mass = m;
    if (PhysicsWorld* w = World())
        w->SetMass(_body, m);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (PhysicsWorld* w = World())
        w->SetKinematic(_body, kinematic);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    detectCollisions = detect;
    if (PhysicsWorld* w = World())
        w->SetDetectCollisions(_body, detect);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity = use;
    if (PhysicsWorld* w = World())
        w->SetUseGravity(_body, use);
}

void Rigidbody::SetDrag(float linear) {
    drag = linear;
    // The world takes both drags together, so the unchanged one is passed again.
    if (PhysicsWorld* w = World())
        w->SetDrag(_body, drag, angularDrag);
}

void Rigidbody::SetAngularDrag(float angular) {
    angularDrag = angular;
    if (PhysicsWorld* w = World())
        w->SetDrag(_body, drag, angularDrag);
}

void Rigidbody::SetConstraints(std::uint8_t locks) {
    constraints = locks;
    if (PhysicsWorld* w = World())
        w->SetConstraints(_body, locks);
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* w = World())
        w->Sleep(_body);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = World())
        w->WakeUp(_body);
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* w = World();
    return w && w->IsSleeping(_body);
}

// --- pose -------------------------------------------------------------------------------------------------

Vec3 Rigidbody::Position() const {
    const PhysicsWorld* w = World();
    // The transform may be showing an interpolated pose, so it is read only when there is no body.
    return w ? w->GetPose(_body).position : GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
    const PhysicsWorld* w = World();
    return w ? w->GetPose(_body).rotation : GetTransform().Rotation();
}

void Rigidbody::Teleport(Vec3 position, Quat rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
    if (PhysicsWorld* w = World()) {
        // The rotation is read back, so the body gets exactly what the transform reports.
        w->SetPose(_body, {position, GetTransform().Rotation()});
        // Stamped after the transform write, so the stamp covers it.
        _synced = _module->Now();
        _showingInterpolated = false;
    }
}

void Rigidbody::MovePosition(Vec3 position) {
    PhysicsWorld* w = World();
    // Without a body nothing moves, whereas Teleport still moves the transform.
    if (!w)
        return;
    GetTransform().SetPosition(position);
    w->MoveKinematic(_body, {position, GetTransform().Rotation()});
    _synced = _module->Now();
}

void Rigidbody::MoveRotation(Quat rotation) {
    PhysicsWorld* w = World();
    if (!w)
        return;
    GetTransform().SetRotation(rotation);
    // After MovePosition this reads the position just stored in the transform, so calling both
    // combines them into one target.
    w->MoveKinematic(_body, {GetTransform().Position(), GetTransform().Rotation()});
    _synced = _module->Now();
}

}  // namespace engine
