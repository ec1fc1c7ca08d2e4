/*
 * Stores only local values and derives world position, rotation and scale by recursing through
 * Parent() up to the root. World setters work the other way, turning the given value into a local
 * one against the parent's current pose. Nothing derived is cached, so moving an ancestor needs no
 * invalidation here, but a world read costs a walk up the chain. Writes to the local pose end in
 * Touch(), and its stamp is how pose mirrors notice them.
 */
#include "engine/core/Transform.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Transform::Touch() {
    _stamp = GetRuntime().NextPoseStamp();
}

namespace {

Quat Normalised(Quat q) {
    const float n = q.Norm();
    // A zero, near-zero or NaN norm fails this test and gives identity, so no division by zero
    // reaches the stored rotation.
    return n > 1e-12f ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat::Identity();
}

}  // namespace

void Transform::SetLocalRotation(Quat q) {
    _localRotation = Normalised(q);
    Touch();
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    _localPosition = p;
    _localRotation = Normalised(q);
    Touch();
}

void Transform::ResetLocalPose() {
    _localPosition = Vec3::Zero();
    _localRotation = Quat::Identity();
    _localScale = Vec3::One();
    Touch();
}

Transform* Transform::Parent() const {
    SceneObject* p = GetObject().Parent();
    return p ? &p->GetTransform() : nullptr;
}

Mat4 Transform::LocalToWorldMatrix() const {
    const Mat4 local = LocalMatrix();
    const Transform* parent = Parent();
    // The parent's matrix goes on the left, so a point passes through the local pose first and the
    // outermost ancestor last.
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = Parent();
    // The inverse of the parent's whole matrix also undoes its scale: under an unrotated parent at
    // x = 10 with scale 2, world x = 14 is stored as local 2.
    _localPosition = parent ? parent->InverseTransformPoint(world) : world;
    Touch();
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quat world) {
    const float n = world.Norm();
    world = n > 1e-12f ? Quat{world.x / n, world.y / n, world.z / n, world.w / n} : Quat::Identity();
    const Transform* parent = Parent();
    // World rotation is parent * local, so the local one is the parent's inverse * world, in that
    // order.
    SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world);
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    // Both setters depend only on the parent's pose, so neither disturbs the other's result; the
    // object is stamped twice.
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vec3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    GetObject().SetParent(parent ? &parent->GetObject() : nullptr, keepWorldPose);
}

std::size_t Transform::ChildCount() const {
    return GetObject().ChildCount();
}

Transform& Transform::GetChild(std::size_t index) const {
    return GetObject().Child(index).GetTransform();
}

int Transform::SiblingIndex() const {
    return GetObject().SiblingIndex();
}

void Transform::SetSiblingIndex(int index) {
    GetObject().SetSiblingIndex(index);
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = GetObject().Find(path);
    return o ? &o->GetTransform() : nullptr;
}

}  // namespace engine
