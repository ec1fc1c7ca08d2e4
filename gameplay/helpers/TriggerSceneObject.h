#pragma once
// A UI event trigger (every pointer callback, see engine/ui/EventTrigger.h) with cached accessors of its
// object's components, each looked up on first use and kept.
#include "engine/animation/Animator.h"
#include "engine/animation/CharacterController.h"
#include "engine/content/ObjectReference.h"
#include "engine/ui/EventTrigger.h"

class TriggerSceneObject : public engine::ui::EventTrigger {
    ENGINE_TYPE(TriggerSceneObject, engine::ui::EventTrigger)

public:
    engine::SceneObject& ThisSceneObject() const { return GetObject(); }
    engine::Transform& ThisTransform() const { return GetTransform(); }
    engine::CharacterController* ChController() { return Cached(_chController); }
    engine::anim::Animator* ThisAnimator() { return Cached(_animator); }

private:
    template <class T>
    T* Cached(engine::Handle<T>& slot) {
        if (!slot)
            slot = engine::Handle<T>(GetComponent<T>());
        return slot.Get();
    }

    engine::Handle<engine::CharacterController> _chController;
    engine::Handle<engine::anim::Animator> _animator;
};
