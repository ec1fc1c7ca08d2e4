#include "engine/physics/PhysicsModule.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The latest change stamp on the chain from `object` up to (not including) `stop`, ignoring stamps from
// `ownFrom` on (the module's own writes of the current pass).
std::uint64_t ChainStamp(const SceneObject* object, const SceneObject* stop = nullptr,
                         std::uint64_t ownFrom = ~std::uint64_t{0}) {
    std::uint64_t latest = 0;
    for (; object && object != stop; object = object->Parent()) {
        const std::uint64_t s = object->GetTransform().ChangeStamp();
        if (s > latest && s < ownFrom)
            latest = s;
    }
    return latest;
}

int DepthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        ++depth;
    return depth;
}

Pose WorldPoseOf(const Transform& t) {
    return {t.Position(), t.Rotation()};
}

bool IsTriggerKind(PhysicsEventKind k) {
    return k == PhysicsEventKind::TriggerEnter || k == PhysicsEventKind::TriggerStay ||
           k == PhysicsEventKind::TriggerExit;
}

}  // namespace

PhysicsModule::PhysicsModule() = default;
PhysicsModule::~PhysicsModule() = default;

PhysicsModule& PhysicsModule::Of(Runtime& runtime) {
    if (PhysicsModule* m = runtime.FindModule<PhysicsModule>())
        return *m;
    return runtime.AddModule<PhysicsModule>();
}

void PhysicsModule::OnAttached(Runtime& runtime) {
    _runtime = &runtime;
}

std::uint64_t PhysicsModule::Now() const {
    return _runtime->NextPoseStamp();
}

// The stamp the module's next transform write will take, without taking one: a pass that finds nothing to
// write leaves the counter as it was, which is what lets SyncFromTransforms see that nothing moved.
std::uint64_t PhysicsModule::FirstOwnStamp() const {
    return _runtime->PoseStamp() + 1;
}

Collider* PhysicsModule::ColliderOf(ShapeId shape) const {
    return _colliders.Get(_world.ShapeTag(shape));
}

Rigidbody* PhysicsModule::RigidbodyOf(BodyId body) const {
    return _bodies.Get(_world.BodyTag(body));
}

std::optional<PhysicsHit> PhysicsModule::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) const {
    // Bullet casts a segment: an "endless" ray is one far beyond any arena, not one that overflows floats.
    constexpr float kLongest = 1e5f;
    const auto hit =
        _world.Raycast(origin, direction, std::min(maxDistance, kLongest), layerMask, hitTriggers);
    if (!hit)
        return std::nullopt;
    return PhysicsHit{hit->point, hit->normal, hit->distance, ColliderOf(hit->shape), RigidbodyOf(hit->body)};
}

// --- poses ------------------------------------------------------------------------------------------------

void PhysicsModule::OnFrameStart(Runtime&) {
    // Fixed-step code reads physics poses: take back the interpolated ones shown since the last frame.
    if (!_showingInterpolated)
        return;
    _showingInterpolated = false;
    const std::uint64_t start = FirstOwnStamp();
    bool wrote = false;
    for (Rigidbody* r : _bodyOrder) {
        if (!r->_showingInterpolated)
            continue;
        r->_showingInterpolated = false;
        if (ChainStamp(&r->GetObject(), nullptr, start) > Baseline(r->_synced))
            continue;  // code moved it since: the move wins (synced before the next step)
        const Pose p = _world.GetPose(r->_body);
        r->GetTransform().SetPositionAndRotation(p.position, p.rotation);
        wrote = true;
    }
    if (wrote)
        _written = Now();
}

void PhysicsModule::OnFixedStepsDone(Runtime& runtime) {
    const GameClock& clock = runtime.Time();
    const double alpha = std::clamp((clock.GameTime() - clock.FixedTime()) / GameClock::kFixedStep, 0.0, 1.0);
    const std::uint64_t start = FirstOwnStamp();
    bool wrote = false;
    for (Rigidbody* r : _bodyOrder) {
        if (!r->interpolate || !r->InSimulation() || r->isKinematic)
            continue;
        if (ChainStamp(&r->GetObject(), nullptr, start) > Baseline(r->_synced))
            continue;
        const Pose p = _world.InterpolatedPose(r->_body, static_cast<float>(alpha));
        r->GetTransform().SetPositionAndRotation(p.position, p.rotation);
        r->_showingInterpolated = true;
        wrote = true;
    }
    if (wrote) {
        _written = Now();
        _showingInterpolated = true;
    }
}

// Every step, before the world steps. Most steps nothing but this module's own writes moved a transform and
// no layer or parent changed, which three counters tell without walking the bodies and colliders and their
// scene objects (a walk that costs the step's physics its cache in a scene full of figures). A body or
// collider made or enabled since takes a pose stamp too (its _synced), so it never hides behind the shortcut.
void PhysicsModule::SyncFromTransforms() {
    const std::uint64_t hierarchy = _runtime->HierarchyStamp();
    if (hierarchy != _hierarchySeen) {
        // An object changed parent or transform: the depths below are computed again, and the pose
        // writes look their transforms up again.
        _hierarchySeen = hierarchy;
        _poseWritesDirty = true;
    } else if (_runtime->PoseStamp() <= Baseline(_poseSeen) && _runtime->LayerStamp() == _layersSeen) {
        return;
    }
    _bodies.ForEach([this](Rigidbody& r) {
        const SceneObject& object = r.GetObject();
        const int depth = DepthOf(object);
        if (depth != r._depth) {
            r._depth = depth;
            _orderDirty = true;
        }
        // The stamps first: most bodies were not moved by code, and that needs no look-up in the world.
        if (ChainStamp(&object) <= Baseline(r._synced) || !r.InSimulation())
            return;
        const Pose p = WorldPoseOf(r.GetTransform());
        if (_world.IsKinematic(r._body))
            _world.MoveKinematic(r._body, p);
        else
            _world.SetPose(r._body, p);
        r._synced = Now();
        r._showingInterpolated = false;
    });
    _colliders.ForEach([this](Collider& c) {
        if (!c._shape || !c.IsActiveAndEnabled())
            return;
        const SceneObject& object = c.GetObject();
        if (object.Layer() != c._layer) {
            c._layer = object.Layer();
            _world.SetShapeLayer(c._shape, c._layer);
        }
        if (c._ownStatic) {
            if (ChainStamp(&object) > Baseline(c._synced)) {
                _world.SetPose(c._ownStatic, WorldPoseOf(c.GetTransform()));
                c._synced = Now();
            }
        } else if (c._body && &c._body->GetObject() != &object) {
            // A compound part: rebuilt when it moved relative to its body.
            if (ChainStamp(&object, &c._body->GetObject()) > Baseline(c._synced))
                c.Refresh();
        }
    });
    _poseSeen = _runtime->PoseStamp();
    _layersSeen = _runtime->LayerStamp();
}

void PhysicsModule::CreatePendingJoints() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _pendingJoints.size(); ++i) {
        Joint* j = _pendingJoints[i].Get();
        if (!j || !j->_pending)
            continue;
        if (!j->IsActiveAndEnabled()) {
            // Deactivated before it could be made (a pooled instance parked in its creation frame): its
            // next enable queues it again.
            j->_pending = false;
            continue;
        }
        if (j->TryCreate())
            continue;
        _pendingJoints[kept++] = _pendingJoints[i];
    }
    _pendingJoints.resize(kept);
}

void PhysicsModule::SortBodies() {
    std::sort(_bodyOrder.begin(), _bodyOrder.end(), [](const Rigidbody* a, const Rigidbody* b) {
        return a->_depth != b->_depth ? a->_depth < b->_depth : a->Sequence() < b->Sequence();
    });
    _orderDirty = false;
    _poseWritesDirty = true;
}

void PhysicsModule::BuildPoseWrites() {
    _poseWrites.clear();
    for (Rigidbody* r : _bodyOrder) {
        Transform& t = r->GetTransform();
        _poseWrites.push_back({&t, t.Parent(), r, r->_body, r->_depth});
    }
    _poseWritesDirty = false;
}

void PhysicsModule::WriteBodyPoses() {
    if (_orderDirty)
        SortBodies();
    if (_poseWritesDirty)
        BuildPoseWrites();
    // Bodies are written parents first, so a parent's world pose is final once the pass reaches the next
    // depth: within one depth it is computed once per parent (ragdoll bones share theirs) and the local
    // pose follows without matrix inverses (exact for parents without sheared scale).
    const Transform* cachedParent = nullptr;
    Vec3 parentPosition;
    Quat toParent;
    Vec3 parentScale;
    int depth = -1;
    bool wrote = false;
    for (const PoseWrite& w : _poseWrites) {
        Pose p;
        if (!_world.MovingPose(w.body, p))
            continue;
        Transform& t = *w.transform;
        const Transform* parent = w.parent;
        if (!parent) {
            t.SetLocalPositionAndRotation(p.position, p.rotation);
        } else {
            if (parent != cachedParent || w.depth != depth) {
                cachedParent = parent;
                depth = w.depth;
                parentPosition = parent->Position();
                toParent = parent->Rotation().Inverse();
                parentScale = parent->LossyScale();
            }
            const Vec3 v = toParent * (p.position - parentPosition);
            t.SetLocalPositionAndRotation({v.x / parentScale.x, v.y / parentScale.y, v.z / parentScale.z},
                                          toParent * p.rotation);
        }
        if (_showingInterpolated)
            w.rigidbody->_showingInterpolated = false;
        wrote = true;
    }
    if (wrote)
        _written = Now();
}

void PhysicsModule::OnFixedSimulate(Runtime&, double step) {
    SyncFromTransforms();
    if (!_pendingJoints.empty())
        CreatePendingJoints();
    _world.Step(static_cast<float>(step));
    WriteBodyPoses();
}

// --- events -----------------------------------------------------------------------------------------------

template <class H, class F>
void PhysicsModule::Deliver(Collider& self, const Handle<Collider>& other, F&& fn) {
    Handle<SceneObject> receivers[2] = {Handle<SceneObject>(&self.GetObject()), {}};
    if (self._body && &self._body->GetObject() != &self.GetObject())
        receivers[1] = Handle<SceneObject>(&self._body->GetObject());
    for (const Handle<SceneObject>& receiver : receivers) {
        for (std::size_t k = 0;; ++k) {
            SceneObject* object = receiver.Get();
            if (!object || !other)
                break;
            const auto components = object->Components();
            if (k >= components.size())
                break;
            Component* c = components[k].get();
            if (!c->IsActiveAndEnabled())
                continue;
            H* handler = dynamic_cast<H*>(c);
            if (!handler)
                continue;
            try {
                fn(*handler);
            } catch (...) {
                _runtime->ReportException(std::current_exception(), c);
            }
        }
    }
}

void PhysicsModule::DispatchEvent(const PhysicsEvent& e) {
    Collider* self = _colliders.Get(e.selfTag);
    if (!self)
        return;
    Collider* other = _colliders.Get(e.otherTag);
    const bool trigger = IsTriggerKind(e.kind);
    const bool exit = e.kind == PhysicsEventKind::TriggerExit || e.kind == PhysicsEventKind::CollisionExit;
    bool enter = false;
    if (exit) {
        // Touches already ended (a side was disabled) or never seen are not reported twice.
        if (!self->RemoveTouching(e.other) || !other)
            return;
    } else {
        if (!other || !self->IsActiveAndEnabled() || !other->IsActiveAndEnabled())
            return;
        enter = self->AddTouching(e.other, trigger);
        // A stay for an unseen pair is its start (a side came back between two steps).
        if (!enter &&
            (e.kind == PhysicsEventKind::TriggerEnter || e.kind == PhysicsEventKind::CollisionEnter))
            return;
    }
    const Handle<Collider> otherHandle(other);
    if (trigger) {
        Deliver<ITriggerHandler>(*self, otherHandle, [&](ITriggerHandler& h) {
            if (exit)
                h.OnTriggerExit(*other);
            else if (enter)
                h.OnTriggerEnter(*other);
            else
                h.OnTriggerStay(*other);
        });
        return;
    }
    Collision collision;
    collision.collider = other;
    collision.object = &other->GetObject();
    collision.rigidbody = other->AttachedRigidbody();
    collision.relativeVelocity = e.relativeVelocity;
    collision.contacts = _world.Contacts(e);
    Deliver<ICollisionHandler>(*self, otherHandle, [&](ICollisionHandler& h) {
        if (exit)
            h.OnCollisionExit(collision);
        else if (enter)
            h.OnCollisionEnter(collision);
        else
            h.OnCollisionStay(collision);
    });
}

void PhysicsModule::OnFixedDispatch(Runtime&) {
    const auto events = _world.Events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const PhysicsEvent e = events[i];
        DispatchEvent(e);
    }
}

void PhysicsModule::EndTouches(Collider& collider) {
    if (collider._touching.empty())
        return;
    std::vector<Collider::Touching> ended;
    ended.swap(collider._touching);
    const Handle<Collider> self(&collider);
    for (const Collider::Touching& t : ended) {
        Collider* other = ColliderOf(t.other);
        if (!self)
            break;
        if (!other || !other->RemoveTouching(collider._shape))
            continue;
        if (t.trigger) {
            Deliver<ITriggerHandler>(*other, self, [&](ITriggerHandler& h) { h.OnTriggerExit(collider); });
        } else {
            Collision collision;
            collision.collider = &collider;
            collision.object = &collider.GetObject();
            collision.rigidbody = collider.AttachedRigidbody();
            Deliver<ICollisionHandler>(*other, self,
                                       [&](ICollisionHandler& h) { h.OnCollisionExit(collision); });
        }
    }
}

// --- static access ----------------------------------------------------------------------------------------

std::optional<PhysicsHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           std::uint32_t layerMask, bool hitTriggers) {
    return PhysicsModule::Of(Runtime::Current())
        .Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

void Physics::SetGravity(Vec3 gravity) {
    PhysicsModule::Of(Runtime::Current()).World().SetGravity(gravity);
}

Vec3 Physics::Gravity() {
    return PhysicsModule::Of(Runtime::Current()).World().Gravity();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsModule::Of(Runtime::Current()).World().SetLayersCollide(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !PhysicsModule::Of(Runtime::Current()).World().LayersCollide(a, b);
}

}  // namespace engine
