#include "engine/animation/AnimationContentTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/CharacterController.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/RecordTypes.h"
#include "engine/core/Runtime.h"

namespace engine::anim {

void RegisterAnimationContentTypes(Runtime& runtime) {
    ComponentTypes& types = *runtime.Holder<ComponentTypes>();
    types.Register<Animator>()
        .ActionWith<std::string>("SetTrigger", [](Animator& a, std::string name) { a.SetTrigger(name); })
        .ActionWith<std::string>("Play", [](Animator& a, std::string state) { a.Play(state); });
    types.Register<Animation>();
    types.Register<CharacterController>();
    RecordTypes& records = *runtime.Holder<RecordTypes>();
    records.Register<AnimatorController>();
    records.Register<AnimationClip>();
}

}  // namespace engine::anim
