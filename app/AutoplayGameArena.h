#pragma once
// The game's arena as the autoplay player sees it (see Autoplay.h).
//
// It aims like a person who has played a few levels: for the ball that reaches the platform's height
// first it predicts where it lands (ballistic flight folded between the side walls), then picks the
// platform part ("Left", "Center" or "Right") whose bounce, flown out the same way for a few seconds,
// passes closest to a living enemy, and puts that part under the landing point. Ledges and obstacles are
// not part of the prediction: the player misjudges bounces off them as a person would.
#include <memory>

#include "app/Autoplay.h"

namespace app {

std::unique_ptr<AutoplayArena> MakeGameArena();

}  // namespace app
