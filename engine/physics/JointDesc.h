#pragma once
// Joints between a body and another body or the world. Anchors and axes are in the local space of `body`;
// the matching frame on the connected body (or the world) is taken from where the bodies are at creation.
// Angles are degrees.
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

struct HingeSpring {
    float strength = 0.f;     // torque per radian of error
    float damper = 0.f;       // torque per radian per second
    float targetAngle = 0.f;  // degrees
};

struct HingeLimits {
    float min = 0.f;  // degrees
    float max = 0.f;
};

struct HingeDesc {
    BodyId body;
    BodyId connected;  // none = the world
    Vec3 anchor;
    Vec3 axis = Vec3::Right();
    HingeSpring spring;
    bool useSpring = false;
    HingeLimits limits;
    bool useLimits = false;
    bool collideConnected = false;
};

// A ball-and-socket with a cone limit on the swing and a limit on the twist about `twistAxis`: a limb.
struct ConeTwistDesc {
    BodyId body;
    BodyId connected;  // none = the world
    Vec3 anchor;
    Vec3 twistAxis = Vec3::Up();
    Vec3 swingAxis = Vec3::Forward();  // orthogonalised against twistAxis
    float swingSpan1 = 45.f;           // about swingAxis
    float swingSpan2 = 45.f;           // about twistAxis x swingAxis
    float twistSpan = 30.f;
    float softness = 1.f;  // 0..1: portion of the limit range where the limit starts acting softly
    bool collideConnected = false;
};

}  // namespace engine
