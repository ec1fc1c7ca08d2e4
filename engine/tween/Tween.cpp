/*
 * Implements the handle that game code holds. The factories look up the runtime's Tweens manager,
 * pack the end value into a Vec4 and let the manager create the tween; without a manager they
 * return an empty handle. Setters, IsPlaying and Kill go back through Owner() and Tweens::Find on
 * each call, so a handle whose tween has ended does nothing. The tween's state lives in the
 * manager's pool, and pointers from Find must not be kept across user callbacks.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Runtime.h"
#include "engine/tween/AlphaTarget.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {
Vec4 V(Vec3 v) {
    return {v, 0};
}
// A single number travels in x, whichever axis it is meant for; Merge in Tweens.cpp puts it on the
// right one.
Vec4 V(float f) {
    return {f, 0, 0, 0};
}
Vec4 V(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
}  // namespace

// --- factories -------------------------------------------------------------------------------------------

#define WC_TRANSFORM_TWEEN(Name, ValueType, property, axis, value)                                 \
    Tween Tween::Name(Transform& target, ValueType to, float duration) {                           \
        Tweens* tweens = Tweens::Of(target.GetRuntime());                                          \
        return tweens ? tweens->Create(Tweens::Property::property, &target, value, duration, axis) \
                      : Tween();                                                                   \
    }

// Axis -1 drives all three components; 0, 1 or 2 drives one and leaves the others to whoever moves
// them. Quaternion ends are normalized here because they go to Slerp as they are.
WC_TRANSFORM_TWEEN(Move, Vec3, Position, -1, V(to))
WC_TRANSFORM_TWEEN(MoveX, float, Position, 0, V(to))
WC_TRANSFORM_TWEEN(MoveY, float, Position, 1, V(to))
WC_TRANSFORM_TWEEN(MoveZ, float, Position, 2, V(to))
WC_TRANSFORM_TWEEN(LocalMove, Vec3, LocalPosition, -1, V(to))
WC_TRANSFORM_TWEEN(LocalMoveX, float, LocalPosition, 0, V(to))
WC_TRANSFORM_TWEEN(LocalMoveY, float, LocalPosition, 1, V(to))
WC_TRANSFORM_TWEEN(LocalMoveZ, float, LocalPosition, 2, V(to))
WC_TRANSFORM_TWEEN(Scale, Vec3, LocalScale, -1, V(to))
WC_TRANSFORM_TWEEN(Scale, float, LocalScale, -1, V(Vec3(to, to, to)))
WC_TRANSFORM_TWEEN(ScaleX, float, LocalScale, 0, V(to))
WC_TRANSFORM_TWEEN(ScaleY, float, LocalScale, 1, V(to))
WC_TRANSFORM_TWEEN(ScaleZ, float, LocalScale, 2, V(to))
WC_TRANSFORM_TWEEN(Rotate, Quat, Rotation, -1, V(to.Normalized()))
WC_TRANSFORM_TWEEN(Rotate, Vec3, Rotation, -1, V(Quat::Euler(to)))
WC_TRANSFORM_TWEEN(LocalRotate, Quat, LocalRotation, -1, V(to.Normalized()))
WC_TRANSFORM_TWEEN(LocalRotate, Vec3, LocalRotation, -1, V(Quat::Euler(to)))
#undef WC_TRANSFORM_TWEEN

Tween Tween::Fade(IAlphaTarget& target, float to, float duration) {
    // The interface is unrelated to Component by type, so this is a cross-cast; it yields null
    // when the object is not a component as well.
    auto* component = dynamic_cast<Component*>(&target);
    if (!component) {
        if (Runtime* runtime = Runtime::CurrentOrNull())
            runtime->Log().Error("Tween::Fade: the alpha target is not a component; nothing is faded");
        return {};
    }
    Tweens* tweens = Tweens::Of(component->GetRuntime());
    if (!tweens)
        return {};
    Tween tween = tweens->Create(Tweens::Property::Alpha, component, V(to), duration);
    // Create stores just the component handle, while Read and Apply reach the opacity through this
    // pointer, so it must be set before the first step. The tween was created a line ago, so Find
    // returns its state.
    tweens->Find(tween)->alpha = &target;
    return tween;
}

Tween Tween::Value(Runtime& runtime, float from, float to, float duration,
                   std::function<void(float)> onValue) {
    Tweens* tweens = Tweens::Of(runtime);
    if (!tweens)
        return {};
    // An empty onValue is accepted: the tween still runs its full time and completes.
    return tweens->CreateValue(V(from), V(to), duration, [fn = std::move(onValue)](const Vec4& v) {
        if (fn)
            fn(v.x);
    });
}

Tween Tween::Value(Runtime& runtime, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onValue) {
    Tweens* tweens = Tweens::Of(runtime);
    if (!tweens)
        return {};
    return tweens->CreateValue(V(from), V(to), duration, [fn = std::move(onValue)](const Vec4& v) {
        if (fn)
            fn(v.Xyz());
    });
}

Tween Tween::Value(Runtime& runtime, Color from, Color to, float duration,
                   std::function<void(Color)> onValue) {
    Tweens* tweens = Tweens::Of(runtime);
    if (!tweens)
        return {};
    return tweens->CreateValue({from.r, from.g, from.b, from.a}, {to.r, to.g, to.b, to.a}, duration,
                               [fn = std::move(onValue)](const Vec4& v) {
                                   if (fn)
                                       fn(Color(v.x, v.y, v.z, v.w));
                               });
}

// --- settings --------------------------------------------------------------------------------------------

#define WC_TWEEN_SETTER(Signature, body)      \
    Tween& Tween::Signature {                 \
        if (Tweens* owner = Owner()) {        \
            if (auto* s = owner->Find(*this)) \
                body;                         \
        }                                     \
        return *this;                         \
    }

// Each setter changes the pooled state in place. A delay that is NaN, infinite or negative becomes
// 0, and a time domain other than Game is stored as Unscaled.
WC_TWEEN_SETTER(SetEase(Ease ease), s->ease = ease)
WC_TWEEN_SETTER(SetDelay(float seconds), s->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0)
WC_TWEEN_SETTER(SetTimeDomain(rx::TimeDomain domain),
                s->domain = domain == rx::TimeDomain::Game ? domain : rx::TimeDomain::Unscaled)
WC_TWEEN_SETTER(SetPhysicsStep(bool physicsStep), s->physicsStep = physicsStep)
WC_TWEEN_SETTER(OnUpdate(std::function<void()> fn), s->onUpdate = std::move(fn))
WC_TWEEN_SETTER(OnComplete(std::function<void()> fn), s->onComplete = std::move(fn))
#undef WC_TWEEN_SETTER

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Tweens* owner = Owner()) {
        if (auto* s = owner->Find(*this)) {
            // Zero or another negative count means "once"; only kEndless loops forever.
            s->loops = loops == kEndless ? kEndless : (loops < 1 ? 1 : loops);
            s->loopType = type;
        }
    }
    return *this;
}

Tween& Tween::SetTarget(Component& target) {
    if (Tweens* owner = Owner()) {
        // Only value tweens may be retargeted. A property tween's target is cast to Transform, or
        // paired with the alpha pointer, so swapping it here would make Read and Apply work on the
        // wrong object.
        if (auto* s = owner->Find(*this); s && s->property == Tweens::Property::Value) {
            s->target = Handle<Component>(&target);
            s->hasTarget = true;
        }
    }
    return *this;
}

// --- state -----------------------------------------------------------------------------------------------

bool Tween::IsPlaying() const {
    Tweens* owner = Owner();
    if (!owner)
        return false;
    const auto* s = owner->Find(*this);
    // A tween whose target has died can still occupy its slot until the next step releases it,
    // hence the second test.
    return s && !owner->TargetGone(*s);
}

void Tween::Kill(bool complete) {
    Tweens* owner = Owner();
    if (!owner)
        return;
    Tweens::State* s = owner->Find(*this);
    if (!s)
        return;
    // Without completion, or with nothing left to write to, the slot is freed and no callback
    // runs.
    if (owner->TargetGone(*s) || !complete) {
        owner->Release(_index);
        return;
    }
    // Killed before its first step or during its delay, the tween has not read its start value
    // yet. Apply needs it, for example to bring a two-loop yoyo back to where it began.
    if (!s->started) {
        s->from = owner->Read(*s);
        s->started = true;
    }
    owner->Apply(*s, Tweens::FinalProgress(*s));
    // Apply may run the user's value callback, which can kill this very tween; looking it up again
    // keeps the completion from running on a freed slot.
    if (owner->Find(*this))
        owner->Complete(_index);
}

}  // namespace engine
