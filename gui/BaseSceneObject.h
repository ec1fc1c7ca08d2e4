#pragma once
// A component base with cached lookups of its object's engine components, small timing aids and the trigger
// mark broadcast.
//
// Timing aids start a per-frame routine on this component and return its handle; on an object that is not
// active in the hierarchy (where routines cannot run) the action runs at once instead and the handle is
// empty (for OnFixedUpdate only when an action is given).
//
// At creation the object's animator (if it has one) stops logging warnings: the bases' users drive their
// animators with triggers and states that not every controller of theirs knows.
//
// The trigger broadcast is per runtime (a runtime holder), not a process-wide static: every live
// BaseSceneObject of the runtime hears every mark in OnTrigger, in subscription order.
#include <functional>

#include "core/CallbackList.h"
#include "engine/animation/Animator.h"
#include "engine/animation/CharacterController.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "gui/TriggerMark.h"

class BaseSceneObject : public engine::Component {
    ENGINE_TYPE(BaseSceneObject, engine::Component)

public:
    // The runtime's trigger broadcast (a holder).
    struct TriggerEvent {
        Orvel::Common::CallbackList<TriggerMark> listeners;
    };

    void Awake() override;
    void OnDestroyed() override;
    virtual void OnTrigger(TriggerMark) {}

    engine::SceneObject& ThisSceneObject() const { return GetObject(); }
    engine::Transform& ThisTransform() const { return GetTransform(); }
    // Null when the object's transform is not a UI rectangle.
    engine::ui::RectTransform* ThisUiRect() const { return engine::ui::RectOf(GetObject()); }
    engine::CharacterController* ChController();
    // The object's physics body and animator; null when it has none. Found on first use and kept.
    engine::Rigidbody* ThisBody();
    engine::anim::Animator* ThisAnimator();

protected:
    using Action = std::function<void()>;
    // One frame, then `t` seconds of game time, then `a`.
    engine::RoutineHandle Call(float t, Action a);
    // One frame, then the end of that frame, then `a`.
    engine::RoutineHandle OnNextFrame(Action a);
    // The end of the current frame, then `a`.
    engine::RoutineHandle OnEndOfFrame(Action a);
    // The next physics step, then `a`.
    engine::RoutineHandle OnFixedUpdate(Action a);
    // `count` frames, then `a`; with `count` <= 0 `a` runs inside the call.
    engine::RoutineHandle WaitForFrames(int count, Action a);
    // Logs `o`, then from the next frame on waits while `o` (as given at the call) is none, then runs `a`.
    // A none never ends, as documented: the wait looks at the handle it was given, not at a later one.
    engine::RoutineHandle WaitingForInitialize(engine::Handle<engine::EngineObject> o, Action a);
    void Trigger(TriggerMark mark);

private:
    engine::Handle<engine::CharacterController> _chController;
    engine::Handle<engine::Rigidbody> _body;
    engine::Handle<engine::anim::Animator> _animator;
    Orvel::Common::CallbackList<TriggerMark>::Id _triggerSubscription = 0;
};
