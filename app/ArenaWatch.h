#pragma once
// Counts, over a headless run, the physics bodies that left the arena (through a wall, the ceiling or a
// pane: falling out of the bottom is how a ball is lost, and is not counted, nor is a body that no longer
// collides, as a stranded ball drops out through a wall) and the bodies whose pose
// turned NaN; each body is counted once per level it is in (and named on stderr), so a pooled figure's limb
// that escapes again in a later level is counted again there. Checked after the fixed steps of every 10th
// frame.
#include <cstdint>
#include <set>

#include "engine/core/EngineModule.h"
#include "engine/core/EngineObject.h"
#include "gameplay/level/LevelInfo.h"

namespace app {

class ArenaWatch final : public engine::EngineModule {
public:
    // The arena's inner faces (content/LEVELS.md) with a margin for a ball's radius and a frame of travel.
    static constexpr float kHalfWidth = 34;
    static constexpr float kCeiling = 70;
    static constexpr float kHalfDepth = 6;
    // Below the visible bottom the walls and panes end: what is there is falling out, not escaping.
    static constexpr float kBottom = -45;

    std::string_view ModuleName() const override { return "arena-watch"; }
    void OnFixedStepsDone(engine::Runtime& runtime) override;

    int Escapes() const { return _escapes; }
    int NanBodies() const { return _nanBodies; }

private:
    // The bodies counted in the current level; cleared when another level instance is played.
    std::set<std::uint64_t> _escaped;
    std::set<std::uint64_t> _nan;
    engine::Handle<Orvel::Wobblecrash::Infos::LevelInfo> _level;  // reads empty once that level is gone
    int _escapes = 0;
    int _nanBodies = 0;
};

}  // namespace app
