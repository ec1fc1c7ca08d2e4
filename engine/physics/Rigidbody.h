#pragma once
// A simulated body on a scene object. Its colliders are the colliders on its object and on descendants
// that have no nearer rigid body (a compound body).
//
// Poses. Fixed-step code (FixedUpdate, trigger and collision handlers) sees the physics pose in the
// transform: after each step the module writes every moving body's pose into its transform. With
// `interpolate` the transform shows, from the end of the frame's fixed steps until the next frame's, the
// pose between the last two steps (Update, LateUpdate and drawing see smooth motion); the physics pose is
// put back before the next fixed step. Position()/Rotation() always read the physics pose.
// Moving the transform (or any ancestor) from code moves the body before the next step: a teleport for a
// dynamic body, a move for a kinematic one (which then pushes what it meets, with the velocity of its
// motion).
//
// Activity. The body is created at the component's creation step and joins the simulation while the
// component is active and enabled; deactivating the object takes it (and its joints) out of the
// simulation and reactivating puts it back where its transform is. Destroying it destroys its joints.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

template <typename T>
class FieldTable;
class Collider;
class PhysicsModule;

class Rigidbody final : public Component {
    ENGINE_TYPE(Rigidbody, Component)

public:
    // --- authored -----------------------------------------------------------------------------------------
    float mass = 1.f;
    float drag = 0.f;           // linear velocity decays as exp(-drag t)
    float angularDrag = 0.05f;  // same law for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    bool interpolate = false;
    bool continuousCollision = false;      // for small fast bodies (balls)
    bool collisionStayEvents = false;      // OnCollisionStay every step while touching
    std::uint8_t constraints = kLockNone;  // AxisLock bits

    static void DescribeFields(FieldTable<Rigidbody>& f);

    // --- run time (setters also update the fields)
    // ----------------------------------------------------------
    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);      // wakes the body
    Vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 v);
    // Velocity of the body's material at `worldPoint` (linear plus angular about the body origin): what a
    // ball bouncing off a swinging bar or a moving jaw meets. Kinematic bodies report the velocity of their
    // last step's move.
    Vec3 PointVelocity(Vec3 worldPoint) const;
    void AddImpulse(Vec3 impulse);
    void AddImpulseAtPosition(Vec3 impulse, Vec3 worldPoint);

    void SetMass(float m);
    void SetKinematic(bool kinematic);
    void SetDetectCollisions(bool detect);
    void SetUseGravity(bool use);
    void SetDrag(float linear);
    void SetAngularDrag(float angular);
    void SetConstraints(std::uint8_t locks);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The physics pose (see above); teleporting sets it and the transform at once.
    Vec3 Position() const;
    Quat Rotation() const;
    void Teleport(Vec3 position, Quat rotation);
    // Kinematic bodies: the pose to reach at the end of the next step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    BodyId Body() const { return _body; }
    bool InSimulation() const;

    void Awake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    ~Rigidbody() override;

private:
    friend class PhysicsModule;
    friend class Collider;

    void Release();
    void AdoptColliders();
    PhysicsWorld* World() const;

    PhysicsModule* _module = nullptr;
    BodyId _body;
    std::uint64_t _tag = 0;
    std::uint64_t _synced = 0;  // pose stamp the body was last set from
    int _depth = 0;             // ancestors count, for parents-first pose writes
    bool _showingInterpolated = false;
    bool _adopted = false;
    std::vector<Collider*> _colliders;  // attached colliders (they detach themselves before they go)
};

}  // namespace engine
