#pragma once
// The level-state system: handed the live LevelInfo when play starts, it fills the arena from the level's
// spawn zones (enemy zones, minion zones, player zones: three routines side by side, one unit per zone
// kind per physics step, the first at once) from the pool "SpawnPool", and keeps the counters winning and
// failing depend on. When play ends (the systems root is deactivated) it leaves a `CollideFx` burst where
// each of the level's balls was.
//
// Authoring errors stop only the routine of the list they are in, with an error naming the zone: a dead
// zone entry, a zone without the right spawn-zone component, a template the pool does not hold, a player
// zone whose unit has no Ball (the unit goes back to the pool).
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "gameplay/level/LevelInfo.h"
#include "infosystems/BaseSystem.h"

namespace Orvel::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
}  // namespace Orvel::HyperCasualTemplate::Managers
namespace engine {
class ObjectPool;
}

namespace Orvel::Wobblecrash::Systems {

class SLevelState final : public Tarnwick::Common::InfoSystems::BaseSystem<Infos::LevelInfo> {
    ENGINE_TYPE(SLevelState, engine::Component)

public:
    // The turn every spawned unit gets: (0, 180, 0, 1) normalised, about 179.36° about the vertical axis.
    static engine::Quat SpawnRotation() { return engine::Quat(0, 180, 0, 1).Normalized(); }

protected:
    rx::Task<> OnSystemEnable() override;
    void OnInfoRegistered(Infos::LevelInfo& info) override;
    void OnSystemDisable() override;

private:
    using ZoneList = std::vector<engine::Handle<engine::SceneObject>>;
    using ZoneListField = ZoneList Infos::LevelInfo::*;
    // Walks one zone list of `info` (re-read at every step, so a level destroyed meanwhile ends it).
    engine::Routine UnitsActivationCoroutine(engine::Handle<Infos::LevelInfo> info, ZoneListField zones);
    // Spawns the unit of one zone; false when the routine must stop there.
    bool SpawnFromZone(ZoneListField zones, std::size_t index, engine::SceneObject* zoneObject);

    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CConfig> _config;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CGame> _game;
    engine::Handle<Infos::LevelInfo> _info;
    engine::Handle<engine::ObjectPool> _spawnPool;
};

}  // namespace Orvel::Wobblecrash::Systems
