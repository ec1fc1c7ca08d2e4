/*
 * Steps a damped spring in closed form, using `velocity` as the only state between calls, so a
 * caller must keep one velocity per animated value.
 */
#include "engine/ui/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // Written as a negation so that a NaN step is refused too.
    if (!(dt > 0))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // A Padé-style approximation of exp(-x), accurate for the step sizes of a frame.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by shortening the gap: from 0 to 10 with maxSpeed 4 and smoothTime 0.5, the
    // change is -2 and the spring aims at 2. A negative maxSpeed would break std::clamp's ordered
    // bounds.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = limitedTarget + (change + temp) * decay;
    // Arriving: do not pass the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = (result - target) / dt;
    }
    return result;
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float dt) {
    // Each axis is a separate spring, with its own cap.
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, dt)};
}

}  // namespace engine
