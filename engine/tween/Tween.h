#pragma once
// Tweens: a property of a target (a transform's position, scale or rotation, an alpha target's opacity) or a
// plain value, driven from where it is to an end value over a duration, on the runtime's tween manager
// (engine/tween/Tweens.h, phase 6 of the frame).
//
//   engine::Tween::Move(transform, {0, 3, 0}, 0.5f).SetEase(engine::Ease::OutQuad).SetDelay(0.2f)
//       .OnComplete([] { ... });
//   _fade = engine::Tween::Fade(canvasGroup, 1, 1.0f).SetUnscaledTime();
//   _fade.Kill();          // stop where it is
//   _fade.Kill(true);      // jump to the end value and run the completion callback
//
// A Tween is a weak handle: copying it copies the reference, dropping it does not stop the tween, and it is
// harmless after the tween finished, after its target died and after the runtime is gone (every call is then
// a no-op and IsPlaying() is false). Setters apply to the running tween; set them right after creating it,
// before its first step (the next frame). See engine/tween/README.md for timing, loops and completion rules.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/RuntimeFwd.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "reactive/Scheduler.h"

namespace engine {

class Component;
class IAlphaTarget;
class Transform;
class Tweens;

enum class LoopType : std::uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // loops alternate direction: there, back, there...
};

class Tween {
public:
    static constexpr int kEndless = -1;

    Tween() = default;

    // --- transforms: world and local position (all axes or one), local scale, world and local rotation --
    static Tween Move(Transform& target, Vec3 to, float duration);
    static Tween MoveX(Transform& target, float to, float duration);
    static Tween MoveY(Transform& target, float to, float duration);
    static Tween MoveZ(Transform& target, float to, float duration);
    static Tween LocalMove(Transform& target, Vec3 to, float duration);
    static Tween LocalMoveX(Transform& target, float to, float duration);
    static Tween LocalMoveY(Transform& target, float to, float duration);
    static Tween LocalMoveZ(Transform& target, float to, float duration);
    static Tween Scale(Transform& target, Vec3 to, float duration);
    static Tween Scale(Transform& target, float uniformTo, float duration);
    static Tween ScaleX(Transform& target, float to, float duration);
    static Tween ScaleY(Transform& target, float to, float duration);
    static Tween ScaleZ(Transform& target, float to, float duration);
    // Rotations interpolate along the shortest arc (spherical); Euler overloads give the end in degrees.
    static Tween Rotate(Transform& target, Quat to, float duration);
    static Tween Rotate(Transform& target, Vec3 eulerTo, float duration);
    static Tween LocalRotate(Transform& target, Quat to, float duration);
    static Tween LocalRotate(Transform& target, Vec3 eulerTo, float duration);

    // --- opacity --------------------------------------------------------------------------------------
    // `target` must be a component (see engine/tween/AlphaTarget.h); otherwise nothing is tweened and an
    // error is logged.
    static Tween Fade(IAlphaTarget& target, float to, float duration);

    // --- plain values: `onValue` receives every stepped value (and the end value) -----------------------
    static Tween Value(Runtime& runtime, float from, float to, float duration,
                       std::function<void(float)> onValue);
    static Tween Value(Runtime& runtime, Vec3 from, Vec3 to, float duration,
                       std::function<void(Vec3)> onValue);
    static Tween Value(Runtime& runtime, Color from, Color to, float duration,
                       std::function<void(Color)> onValue);

    // --- settings (fluent; no-ops on a finished tween) ------------------------------------------------
    Tween& SetEase(Ease ease);
    // Seconds (of the tween's clock) before it starts; the start value is read when the delay has passed.
    Tween& SetDelay(float seconds);
    // Total number of loops (1: play once; kEndless: forever). A yoyo counts each direction as a loop.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Game time (default; frozen at time scale 0) or unscaled time.
    Tween& SetTimeDomain(rx::TimeDomain domain);
    Tween& SetUnscaledTime(bool unscaled = true) {
        return SetTimeDomain(unscaled ? rx::TimeDomain::Unscaled : rx::TimeDomain::Game);
    }
    // Steps the tween in every physics step (before the simulation, by the fixed step) instead of once per
    // frame: a kinematic body it moves then covers the same distance in every step, so the velocity the
    // physics derives for it (and pushes with) is the tween's own speed, not a frame-to-step beat.
    Tween& SetPhysicsStep(bool physicsStep = true);
    // Ties the tween to a component: it stops (quietly) when that component is destroyed, and KillAll on the
    // component finds it. Property tweens are tied to their target already.
    Tween& SetTarget(Component& target);
    // After every step that changed the value.
    Tween& OnUpdate(std::function<void()> fn);
    // Once, when the last loop ends or when it is killed with completion. Not when killed without it, and
    // not when the target dies.
    Tween& OnComplete(std::function<void()> fn);

    // --- state ----------------------------------------------------------------------------------------
    // True from creation (delay included) until it completes, is killed or its target dies.
    bool IsPlaying() const;
    // Stops the tween. With `complete` it first jumps to its end value (the end of its last loop; for an
    // endless tween the end value) and runs its completion callback.
    void Kill(bool complete = false);

private:
    friend class Tweens;
    Tween(std::shared_ptr<Tweens*> owner, std::uint32_t index, std::uint32_t generation)
        : _owner(std::move(owner)), _index(index), _generation(generation) {}
    Tweens* Owner() const { return _owner ? *_owner : nullptr; }

    std::shared_ptr<Tweens*> _owner;  // cleared when the manager goes
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
