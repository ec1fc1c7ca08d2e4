#pragma once
// Clips of the legacy animation component by position: its states in clip order (0-based). An index with no
// state gives none, plays nothing and reports not playing.
#include "engine/animation/Animation.h"

namespace AnimationExtensions {

engine::anim::AnimationState* GetClipByIndex(engine::anim::Animation& animation, int index);
void PlayClipByIndex(engine::anim::Animation& animation, int index);
void PlayClipByIndex(engine::anim::Animation& animation, int index, engine::anim::PlayMode mode);
bool IsPlayingByIndex(engine::anim::Animation& animation, int index);

}  // namespace AnimationExtensions
