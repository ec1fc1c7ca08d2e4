#pragma once
// A kinematic mover for characters: Move displaces the object by a world-space motion. It does not collide
// (the physics layer may replace it with a swept capsule); it records the last velocity for game code.
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

class CharacterController : public Component {
    ENGINE_TYPE(CharacterController, Component)

public:
    void Move(Vec3 motion) {
        GetTransform().Translate(motion);
        const double dt = GetRuntime().Time().DeltaTime();
        _velocity = dt > 0 ? motion / static_cast<float>(dt) : Vec3{};
    }
    Vec3 Velocity() const { return _velocity; }
    bool IsGrounded() const { return false; }

private:
    Vec3 _velocity;
};

}  // namespace engine
