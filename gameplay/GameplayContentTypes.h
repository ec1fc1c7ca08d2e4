#pragma once
// Registers the gameplay components (levels, spawn zones, balls, ragdolls, health bars, the platform, the
// pop-ups) and the game-flow manager MGame for content. Call it after the engine's registrations.
#include "engine/core/RuntimeFwd.h"

namespace Orvel::Wobblecrash {

void RegisterGameplayContentTypes(engine::Runtime& runtime);

}  // namespace Orvel::Wobblecrash
