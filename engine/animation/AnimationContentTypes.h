#pragma once
// Registration of the animation components (Animator, Animation, CharacterController) and of the animation
// records. An animator's controller is authored inline ("controller": {states, transitions, clips, ...})
// or shared as a record asset ("controllerAsset": "records/door.controller.json" holding
// {"type": "AnimatorController", ...}); clips live inside their controller (or inside a legacy Animation's
// "clips"), and a single clip can also be a record ({"type": "AnimationClip", ...}) for code to load.
#include "engine/core/RuntimeFwd.h"

namespace engine::anim {

void RegisterAnimationContentTypes(Runtime& runtime);

}  // namespace engine::anim
