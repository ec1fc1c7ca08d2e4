/*
 * Puts Animator and Animation into the runtime's component type table once; a repeated call finds
 * Animator already there and returns without registering again.
 */
#include "engine/animation/AnimationContentTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/content/ComponentTypes.h"

namespace engine::anim {

void RegisterAnimationContentTypes(Runtime& runtime) {
    auto& types = *runtime.Holder<ComponentTypes>();
    if (types.FindByType(Animator::StaticType()))
        return;
    types.Register<Animator>();
    types.Register<Animation>();
}

}  // namespace engine::anim
