#pragma once
// The game's arena as the autoplay player sees it (see Autoplay.h).
#include <memory>

#include "app/Autoplay.h"

namespace app {

// Null while the game has no gameplay to look at: the player then drives the screens only.
std::unique_ptr<AutoplayArena> MakeGameArena();

}  // namespace app
