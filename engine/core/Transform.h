#pragma once
// The pose of a scene object: local position, rotation and scale relative to its parent, and the world pose
// derived from the chain of parents. Rotations are quaternions (a non-unit one is normalised when set) or
// Euler degrees applied z, x, y. The hierarchy itself lives on SceneObject; the forwarding calls here are
// for code that thinks in transforms.
//
// Subclassing: a transform type for UI rectangles derives from Transform and is created with
// `runtime.CreateObject<RectTransform>(...)` or swapped in with `object.AddComponent<RectTransform>()`.
// OnParentChanged lets such a subclass react to re-parenting.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform : public Component {
    ENGINE_TYPE(Transform, Component)

public:
    Transform() = default;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) {
        _localPosition = p;
        Touch();
    }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) {
        _localScale = s;
        Touch();
    }
    // Both at once, as one change (one stamp).
    void SetLocalPositionAndRotation(Vec3 p, Quat q);
    // Local position (0, 0, 0), rotation identity, scale (1, 1, 1).
    void ResetLocalPose();

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 position, Quat rotation);
    // The product of the local scales up the chain (exact without rotated non-uniform scales).
    Vec3 LossyScale() const;

    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }

    Mat4 LocalMatrix() const { return Mat4::TRS(_localPosition, _localRotation, _localScale); }
    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocalMatrix().MultiplyPoint3x4(world); }
    // Directions are rotated only; vectors are rotated and scaled.
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
    Vec3 TransformVector(Vec3 local) const { return LocalToWorldMatrix().MultiplyVector(local); }
    Vec3 InverseTransformVector(Vec3 world) const { return WorldToLocalMatrix().MultiplyVector(world); }
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    // --- hierarchy (forwards to the scene object) -------------------------------------------------------
    Transform* Parent() const;
    void SetParent(Transform* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* Find(std::string_view path) const;

    // Stamp of the latest change of the local pose or of the parent (from the runtime's pose counter, so
    // stamps only grow and are comparable between transforms). A pose that depends on a chain of parents
    // changed since stamp s exactly when some transform in the chain has ChangeStamp() > s. Systems that
    // mirror poses (physics) use it to sync only what code moved.
    std::uint64_t ChangeStamp() const { return _stamp; }

protected:
    // Called after the object moved to another parent (or became a root).
    virtual void OnParentChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    void Touch();
    void ParentChanged() {
        Touch();
        OnParentChanged();
    }
    std::uint64_t _stamp = 0;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();
};

}  // namespace engine
