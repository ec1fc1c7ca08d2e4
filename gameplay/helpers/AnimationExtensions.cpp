/*
 * Turns a clip's position into its state, then plays or tests that state by name, so every call
 * here passes through the same bounds check.
 */
#include "gameplay/helpers/AnimationExtensions.h"

namespace AnimationExtensions {

engine::anim::AnimationState* GetClipByIndex(engine::anim::Animation& animation, int index) {
    auto states = animation.States();
    // Without clips the size is 0, so even index 0 gives null and the callers do nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= states.size())
        return nullptr;
    return &states[static_cast<std::size_t>(index)];
}

void PlayClipByIndex(engine::anim::Animation& animation, int index) {
    PlayClipByIndex(animation, index, engine::anim::PlayMode::StopSameLayer);
}

void PlayClipByIndex(engine::anim::Animation& animation, int index, engine::anim::PlayMode mode) {
    if (auto* state = GetClipByIndex(animation, index))
        animation.Play(state->name, mode);
}

bool IsPlayingByIndex(engine::anim::Animation& animation, int index) {
    auto* state = GetClipByIndex(animation, index);
    return state && animation.IsPlaying(state->name);
}

}  // namespace AnimationExtensions
