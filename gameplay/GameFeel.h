#pragma once
// Feedback of the genre where the game's rules are silent: distinct contact sounds and a camera shake on
// heavy hits and kills. Callers are the ball (its contacts) and the ragdoll (its hits and its burst). Both
// helpers do nothing while their service is missing (no CSound registered yet, no CameraShake on the main
// camera), so tests and scenes without them play exactly as before.
#include "managers/SoundType.h"

namespace engine {
class Runtime;
}

namespace Orvel::Wobblecrash::Feel {

// Shake strengths (CameraShake::Kick).
inline constexpr float kHeavyHitShake = 0.45f;
inline constexpr float kKillShake = 1.f;

// A hit is heavy when it takes at least this share of the figure's starting health.
inline constexpr float kHeavyHitShare = 0.25f;

void PlayContactSound(Orvel::HyperCasualTemplate::Managers::SoundType type);
void ShakeMainCamera(engine::Runtime& runtime, float strength);

}  // namespace Orvel::Wobblecrash::Feel
