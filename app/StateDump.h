#pragma once
// The state behind --dump-state: what the game shows of itself at the end of a run, as JSON.
//   "frames", "gameTime"
//   "contracts": {"App.Common": {...}, "Modules.All": {...}}: for each container its contract count and,
//       for each known contract type registered in it, that contract's observable values (commands carry
//       no state and are left out). Contracts of types this dump does not know are counted under
//       "unknownContracts", so a new manager shows up even before the dump learns its values.
//   "gui": the GUI stack bottom to top (type, mode, hidden) and the newest shown GUI; null without a
//       published GUI manager
//   "vibrations": the recorded haptic pulses (game-clock time, duration, amplitude) and their total
//   "sounds": every play on the silent audio backend (clip, volume, time, loop)
//   "analytics": the events recorded in memory; their wall-clock stamp sits under "wall_time"
// Game-state values are deterministic for a seeded run; wall-clock values only appear under "wall_" keys.
#include <nlohmann/json.hpp>

#include "engine/core/RuntimeFwd.h"

namespace app {

nlohmann::ordered_json DumpState(engine::Runtime& runtime);

// The parts, for tests and tools.
nlohmann::ordered_json DumpContracts();
nlohmann::ordered_json DumpGuiStack();

}  // namespace app
