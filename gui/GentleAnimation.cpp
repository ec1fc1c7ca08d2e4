// Placeholder until the legacy animation component is available.
#include "gui/GentleAnimation.h"

namespace Orvel::Utils {

void GentleAnimation::Awake() {}
void GentleAnimation::Update() {}
void GentleAnimation::Play(std::string_view, ClipCallback) {}
void GentleAnimation::PlayClipByIndex(int, ClipCallback) {}
void GentleAnimation::Stop() {}
void GentleAnimation::SetOnPercentPlayed(ClipCallback, float) {}
void GentleAnimation::StartClip(engine::anim::AnimationState*, ClipCallback) {}
void GentleAnimation::SampleAnimFrame() {}
void GentleAnimation::Reset() {}

}  // namespace Orvel::Utils
