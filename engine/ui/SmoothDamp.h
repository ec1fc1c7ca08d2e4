#pragma once
// A critically damped spring toward a target: moves `current` toward `target` taking about `smoothTime`
// seconds, carrying `velocity` between calls, never faster than `maxSpeed` (units per second) and never
// overshooting the target. dt <= 0 leaves everything as it is.
#include "engine/math/Vector.h"

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float dt);

}  // namespace engine
