/*
 * Runs actions after a wait and passes trigger marks between components. Each timing helper hands
 * its action to one of the coroutines below and starts it on this component. Marks travel through
 * a list held by the runtime: Awake subscribes, Trigger invokes the list and OnDestroyed
 * unsubscribes. A subclass that overrides Awake or OnDestroyed must call these versions, or it
 * misses the subscription or its removal.
 */
#include "gui/BaseSceneObject.h"

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakCallback.h"

namespace {

// The action is taken by value in all these coroutines because they outlive the call that starts
// them; a reference would dangle after the first wait.
engine::Routine CallRoutine(float t, std::function<void()> a) {
    co_await engine::NextFrame{};
    co_await engine::WaitSeconds{t};
    if (a)
        a();
}

engine::Routine NextFrameRoutine(std::function<void()> a) {
    co_await engine::NextFrame{};
    co_await engine::WaitEndOfFrame{};
    if (a)
        a();
}

engine::Routine EndOfFrameRoutine(std::function<void()> a) {
    co_await engine::WaitEndOfFrame{};
    if (a)
        a();
}

engine::Routine FixedStepRoutine(std::function<void()> a) {
    co_await engine::WaitFixedStep{};
    if (a)
        a();
}

engine::Routine FramesRoutine(int count, std::function<void()> a) {
    for (int i = 0; i < count; ++i)
        co_await engine::NextFrame{};
    if (a)
        a();
}

engine::Routine InitializeRoutine(engine::Handle<engine::EngineObject> o, std::function<void()> a) {
    co_await engine::NextFrame{};
    // Read once, after the first frame, so the predicate below never changes: a set handle passes,
    // an empty one keeps waiting until the routine is stopped.
    const bool missing = !o;
    co_await engine::WaitWhile([missing] { return missing; });
    if (a)
        a();
}

}  // namespace

void BaseSceneObject::Awake() {
    if (engine::anim::Animator* animator = ThisAnimator())
        animator->SetLogWarnings(false);
    auto* event = GetRuntime().Holder<TriggerEvent>();
    if (!event)
        return;
    _triggerSubscription = event->listeners.Add(engine::WeakCallback(this, &BaseSceneObject::OnTrigger));
}

void BaseSceneObject::OnDestroyed() {
    if (auto* event = GetRuntime().FindHolder<TriggerEvent>())
        event->listeners.Remove(_triggerSubscription);
}

// An empty handle is looked up again on the next call, so a component added later is still found.
// The two accessors below work the same way.
engine::CharacterController* BaseSceneObject::ChController() {
    if (!_chController)
        _chController =
            engine::Handle<engine::CharacterController>(GetComponent<engine::CharacterController>());
    return _chController.Get();
}

engine::Rigidbody* BaseSceneObject::ThisBody() {
    if (!_body)
        _body = engine::Handle<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    return _body.Get();
}

engine::anim::Animator* BaseSceneObject::ThisAnimator() {
    if (!_animator)
        _animator = engine::Handle<engine::anim::Animator>(GetComponent<engine::anim::Animator>());
    return _animator.Get();
}

// On an inactive object the action has already finished when the handle is returned, so callers
// must have their own state ready before calling.
engine::RoutineHandle BaseSceneObject::Call(float t, Action a) {
    if (!GetObject().ActiveInHierarchy()) {
        if (a)
            a();
        return {};
    }
    return StartRoutine(CallRoutine(t, std::move(a)));
}

engine::RoutineHandle BaseSceneObject::OnNextFrame(Action a) {
    if (!GetObject().ActiveInHierarchy()) {
        if (a)
            a();
        return {};
    }
    return StartRoutine(NextFrameRoutine(std::move(a)));
}

engine::RoutineHandle BaseSceneObject::OnEndOfFrame(Action a) {
    if (!GetObject().ActiveInHierarchy()) {
        if (a)
            a();
        return {};
    }
    return StartRoutine(EndOfFrameRoutine(std::move(a)));
}

engine::RoutineHandle BaseSceneObject::OnFixedUpdate(Action a) {
    if (!GetObject().ActiveInHierarchy()) {
        if (a)
            a();
        return {};
    }
    return StartRoutine(FixedStepRoutine(std::move(a)));
}

engine::RoutineHandle BaseSceneObject::WaitForFrames(int count, Action a) {
    // A count of 3 resumes the coroutine three times before the action; 0 or less never starts
    // one.
    if (!GetObject().ActiveInHierarchy() || count <= 0) {
        if (a)
            a();
        return {};
    }
    return StartRoutine(FramesRoutine(count, std::move(a)));
}

engine::RoutineHandle BaseSceneObject::WaitingForInitialize(engine::Handle<engine::EngineObject> o,
                                                            Action a) {
    // The name is read before the handle is moved into the routine.
    Orvel::Utils::OrvelLog::Log(o ? o->Name() : std::string_view("null"));
    return StartRoutine(InitializeRoutine(std::move(o), std::move(a)));
}

void BaseSceneObject::Trigger(TriggerMark mark) {
    if (auto* event = GetRuntime().Holder<TriggerEvent>())
        event->listeners.Invoke(mark);
}
