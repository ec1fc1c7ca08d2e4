#pragma once
// A rigid-body world: bodies made of named shapes, joints, layers, trigger and collision events, ray casts.
// Bullet underneath; nothing of Bullet shows here. One world per Runtime; the frame loop calls Step() once
// per fixed step (0.02 s) and then hands Events() to the components. See engine/physics/README.md for the
// design decisions (event order, determinism, filtering, triggers).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/ShapeDesc.h"

namespace engine {

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    ShapeId shape;
    BodyId body;
};

constexpr std::uint32_t kAllLayers = 0xffffffffu;

// How much work a world does per step. The defaults simulate and report everything; a game with many
// figures at rest turns the savings on (see engine/physics/README.md, "Production settings").
struct PhysicsWorldSettings {
    // A dynamic body whose speeds stay below these (units and radians per second) for two seconds, together
    // with every body it touches or is jointed to, falls asleep until something hits or moves it.
    float sleepLinearSpeed = 0.8f;
    float sleepAngularSpeed = 1.f;
    // Above 0: a dynamic body that stays within restDistance units of where it was and turns less than
    // restAngle degrees for restTime seconds is at rest too, however its speeds jitter, unless they exceed
    // twice the sleep speeds (what a hit gives it). Bodies in a heap are kicked above the sleep speeds for
    // a step now and then by their contacts without going anywhere; by speed alone a heap never sleeps.
    // Code that wakes or pushes a body (velocity, impulse, pose, WakeUp) starts its stay afresh.
    float restTime = 0.f;
    float restDistance = 0.2f;
    float restAngle = 10.f;
    // Off: bodies linked through a chain of joints (the bones of one figure) never collide with each other;
    // the two ends of one joint follow the joint's own collideConnected either way.
    bool jointedBodiesCollide = true;
    // On: a touching pair of two sleeping (or static) bodies is carried to the next step unread, since
    // nothing about it can change, instead of being read back from Bullet and sorted again. Pairs that
    // report stay with contact points are always read.
    bool readOnlyChangedPairs = false;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- world ---------------------------------------------------------------------------------------------
    // Applies to existing bodies and joints too; the next step sees the new settings.
    void Configure(const PhysicsWorldSettings& settings);
    const PhysicsWorldSettings& Settings() const;
    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const;
    // Layers 0..31; std::out_of_range for others. Changing the table refilters every existing pair.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // One simulation step of `dt` seconds; then the step's events are ready in Events().
    void Step(float dt);
    std::uint64_t StepCount() const;
    // Shape pairs touching after the latest step (what the step's events were built from).
    std::size_t TouchingPairCount() const;

    // Events of the latest step, in a deterministic order (by the creation order of the pair's shapes).
    // Valid until the next Step(); destroying or changing bodies meanwhile is safe.
    std::span<const PhysicsEvent> Events() const;
    std::span<const ContactPoint> Contacts(const PhysicsEvent& event) const;

    // Closest hit along the ray within maxDistance on shapes whose layer is in layerMask.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;

    // --- bodies --------------------------------------------------------------------------------------------
    BodyId CreateBody(const BodyDesc& desc);
    // Also destroys its shapes and joints; the overlaps it had end with exit events after the next step.
    void DestroyBody(BodyId body);
    bool IsAlive(BodyId body) const;

    // A disabled body leaves the simulation with its joints (the joints stay and come back with it).
    void SetBodyEnabled(BodyId body, bool enabled);
    bool IsBodyEnabled(BodyId body) const;

    std::uint64_t BodyTag(BodyId body) const;
    void SetBodyTag(BodyId body, std::uint64_t tag);
    std::span<const ShapeId> BodyShapes(BodyId body) const;

    Pose GetPose(BodyId body) const;
    // The pose of a body the steps move (alive, enabled, dynamic, not kinematic, awake) in one look-up;
    // false, and `pose` untouched, for any other.
    bool MovingPose(BodyId body, Pose& pose) const;
    // Teleport: no velocity from the jump, no interpolation across it.
    void SetPose(BodyId body, const Pose& pose);
    // Kinematic bodies: the pose to reach by the end of the next step (velocity derived from the motion).
    void MoveKinematic(BodyId body, const Pose& target);
    // Pose between the previous step (alpha 0) and the latest one (alpha 1), for drawing.
    Pose InterpolatedPose(BodyId body, float alpha) const;

    Vec3 LinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, Vec3 velocity);   // wakes the body
    Vec3 AngularVelocity(BodyId body) const;              // radians per second
    void SetAngularVelocity(BodyId body, Vec3 velocity);  // wakes the body
    void AddImpulse(BodyId body, Vec3 impulse, Vec3 worldPoint);

    float Mass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    bool IsKinematic(BodyId body) const;
    void SetKinematic(BodyId body, bool kinematic);
    bool DetectsCollisions(BodyId body) const;
    void SetDetectCollisions(BodyId body, bool detect);
    bool UsesGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool use);
    void SetDrag(BodyId body, float drag, float angularDrag);
    void SetConstraints(BodyId body, std::uint8_t axisLocks);
    std::uint8_t Constraints(BodyId body) const;
    void SetContinuousCollision(BodyId body, bool on);
    void SetReportCollisionStay(BodyId body, bool on);

    void Sleep(BodyId body);
    void WakeUp(BodyId body);
    bool IsSleeping(BodyId body) const;

    // --- shapes --------------------------------------------------------------------------------------------
    // std::invalid_argument naming the field for a bad description (non-positive size, layer outside 0..31,
    // fewer than four hull points).
    ShapeId AddShape(BodyId body, const ShapeDesc& desc);
    void RemoveShape(ShapeId shape);
    bool IsAlive(ShapeId shape) const;

    BodyId ShapeBody(ShapeId shape) const;
    std::string_view ShapeName(ShapeId shape) const;
    std::uint64_t ShapeTag(ShapeId shape) const;
    void SetShapeTag(ShapeId shape, std::uint64_t tag);
    int ShapeLayer(ShapeId shape) const;
    void SetShapeLayer(ShapeId shape, int layer);
    bool IsTrigger(ShapeId shape) const;
    void SetShapeMaterial(ShapeId shape, const PhysicsMaterial& material);
    PhysicsMaterial ShapeMaterial(ShapeId shape) const;
    // A disabled shape takes no part in collisions, triggers and ray casts.
    void SetShapeEnabled(ShapeId shape, bool enabled);
    bool IsShapeEnabled(ShapeId shape) const;

    // --- joints --------------------------------------------------------------------------------------------
    JointId CreateHinge(const HingeDesc& desc);
    JointId CreateConeTwist(const ConeTwistDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsAlive(JointId joint) const;

    void SetHingeSpring(JointId hinge, const HingeSpring& spring);
    void SetHingeUseSpring(JointId hinge, bool use);
    void SetHingeLimits(JointId hinge, const HingeLimits& limits);
    void SetHingeUseLimits(JointId hinge, bool use);
    float HingeAngle(JointId hinge) const;  // degrees from the pose at creation

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
