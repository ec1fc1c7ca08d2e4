/*
 * Keeps one shape in the physics world in step with a collider component. Awake registers the
 * collider with the physics module, and the first enable attaches a shape, either to the nearest
 * rigidbody at or above its object or to a static body that the collider owns. Later enables and
 * disables just switch that shape on and off. Release takes everything down again; it is called on
 * destruction and from the destructor, and the cleared _module turns the second call into a no-op.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/FieldTable.h"

namespace engine {

void Collider::DescribeFields(FieldTable<Collider>& f) {
    f.Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("material", &Collider::material);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return _body;
}

// Searches its own object first and then each parent. A Rigidbody that has no body in the world
// yet is passed over, since a shape could not be attached to it.
Rigidbody* Collider::NearestBody() const {
    for (const SceneObject* o = &GetObject(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && r->_body)
                return r;
        }
    }
    return nullptr;
}

ShapeDesc Collider::BuildDesc(const Pose& bodyPose) const {
    const Transform& t = GetTransform();
    const Vec3 lossy = t.LossyScale();
    const Vec3 scale{std::abs(lossy.x), std::abs(lossy.y), std::abs(lossy.z)};
    const Quat toBody = bodyPose.rotation.Inverse();
    ShapeDesc d;
    d.rotation = toBody * t.Rotation();
    // The centre offset uses the signed scale so that mirroring moves it to the other side, while
    // the shape's dimensions get absolute values. With scale (-2, 1, 1), a centre of (1, 0, 0) is
    // offset by (-2, 0, 0).
    d.center = toBody * (t.Position() - bodyPose.position) + d.rotation * Vec3::Scale(center, lossy);
    DescribeShape(d, scale);
    d.name = std::string(GetObject().Name());
    d.layer = GetObject().Layer();
    d.trigger = isTrigger;
    d.material = material;
    d.tag = _tag;
    return d;
}

void Collider::Attach() {
    PhysicsWorld& world = _module->_world;
    Rigidbody* body = NearestBody();
    BodyId target;
    Pose bodyPose;
    if (body) {
        bodyPose = {body->GetTransform().Position(), body->GetTransform().Rotation()};
        target = body->_body;
    } else {
        bodyPose = {GetTransform().Position(), GetTransform().Rotation()};
        BodyDesc d;
        d.type = BodyType::Static;
        d.pose = bodyPose;
        _ownStatic = world.CreateBody(d);
        target = _ownStatic;
    }
    const ShapeDesc desc = BuildDesc(bodyPose);
    try {
        _shape = world.AddShape(target, desc);
    } catch (...) {
        // If adding the shape fails, the static body made just above must go too, or it would stay
        // in the world without a shape.
        if (_ownStatic)
            world.DestroyBody(_ownStatic);
        _ownStatic = {};
        throw;
    }
    _layer = desc.layer;
    _body = body;
    if (body)
        body->_colliders.push_back(this);
    _synced = _module->Now();
}

void Collider::Detach() {
    PhysicsWorld& world = _module->_world;
    // The shape can be gone from the world while its id is still held here, so it is checked
    // before removal.
    if (_shape && world.IsAlive(_shape))
        world.RemoveShape(_shape);
    _shape = {};
    if (_ownStatic)
        world.DestroyBody(_ownStatic);
    _ownStatic = {};
    if (_body) {
        auto& list = _body->_colliders;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    _body = nullptr;
}

// Rebuilds the shape from the current fields. Before the first attach there is nothing to do,
// because Attach will read the fields then. An inactive collider is switched off again after the
// rebuild.
void Collider::Refresh() {
    if (!_module || !_shape)
        return;
    const bool active = IsActiveAndEnabled();
    Detach();
    Attach();
    if (!active)
        OnDisabled();
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    Refresh();
}

void Collider::SetMaterial(const PhysicsMaterial& m) {
    material = m;
    // The material can be changed in place, so unlike SetTrigger this keeps the existing shape and
    // its id.
    if (_module && _shape)
        _module->_world.SetShapeMaterial(_shape, m);
}

// Returns true just for a new entry, so a repeated report of the same shape does not count as
// another touch.
bool Collider::AddTouching(ShapeId other, bool trigger) {
    for (const Touching& t : _touching) {
        if (t.other == other)
            return false;
    }
    _touching.push_back({other, trigger});
    return true;
}

bool Collider::RemoveTouching(ShapeId other) {
    for (std::size_t i = 0; i < _touching.size(); ++i) {
        if (_touching[i].other == other) {
            // The last entry fills the gap, so the order of the list is not kept.
            _touching[i] = _touching.back();
            _touching.pop_back();
            return true;
        }
    }
    return false;
}

// --- lifecycle --------------------------------------------------------------------------------------------

void Collider::Awake() {
    _module = &PhysicsModule::Of(GetRuntime());
    _tag = _module->_colliders.Add(this);
}

void Collider::OnEnabled() {
    if (!_module)
        return;
    if (!_shape) {
        Attach();
        return;
    }
    PhysicsWorld& world = _module->_world;
    if (_ownStatic) {
        // The object may have moved while the collider was off, so its static body takes the
        // current pose before it is enabled.
        world.SetPose(_ownStatic, {GetTransform().Position(), GetTransform().Rotation()});
        world.SetBodyEnabled(_ownStatic, true);
        _synced = _module->Now();
    }
    world.SetShapeEnabled(_shape, true);
}

void Collider::OnDisabled() {
    if (!_module)
        return;
    // Touches are ended while the shape and its id still exist, before anything is switched off.
    _module->EndTouches(*this);
    if (!_shape)
        return;
    PhysicsWorld& world = _module->_world;
    world.SetShapeEnabled(_shape, false);
    if (_ownStatic)
        world.SetBodyEnabled(_ownStatic, false);
}

void Collider::Release() {
    if (!_module)
        return;
    Detach();
    _module->_colliders.Remove(_tag);
    _module = nullptr;
}

void Collider::OnDestroyed() {
    Release();
}

Collider::~Collider() {
    Release();
}

}  // namespace engine
