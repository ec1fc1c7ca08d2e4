/*
 * Populates a level from its zone lists and plays a closing effect on its balls. Enabling gathers
 * the config, the game and the pool; registering a level then starts one routine per list, and
 * each routine passes its zones one by one to SpawnFromZone. That method's result steers the
 * routine: true moves on to the next zone after a physics step, false ends that list while the
 * others continue. OnSystemDisable uses the level handle stored at registration to find the balls
 * again.
 */
#include "gameplay/SLevelState.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Pools.h"
#include "gameplay/Ball.h"
#include "gameplay/HumanRagdoll.h"
#include "gameplay/SpawnZone.h"
#include "managers/MConfig.h"
#include "managers/MGame.h"
#include "reactive/Awaitables.h"

#include <fmt/format.h>

namespace Orvel::Wobblecrash::Systems {

using Components::Ball;
using Components::HumanRagdoll;
using Infos::LevelInfo;
using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;
using Orvel::HyperCasualTemplate::Managers::CGame;
using Orvel::Utils::OrvelLog;

rx::Task<> SLevelState::OnSystemEnable() {
    _config = co_await AwaitContract<CConfig>(App::Common());
    _game = co_await AwaitContract<CGame>(App::Common());
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));
    // The tutorial flag is raised only on a level that already exists once both contracts have
    // arrived.
    if (LevelInfo* level = _game->Level())
        level->showTutorial = true;
}

void SLevelState::OnInfoRegistered(LevelInfo& info) {
    _info = engine::Handle<LevelInfo>(info);
    StartRoutine(UnitsActivationCoroutine(_info, &LevelInfo::enemySpawnZones));
    StartRoutine(UnitsActivationCoroutine(_info, &LevelInfo::minionSpawnZones));
    StartRoutine(UnitsActivationCoroutine(_info, &LevelInfo::playerSpawnZones));
}

engine::Routine SLevelState::UnitsActivationCoroutine(engine::Handle<LevelInfo> info, ZoneListField zones) {
    // Destroying a zone object does not erase its list entry here, so the index has to keep
    // advancing. Three good zones are handled at the first run and the two physics steps after it.
    for (std::size_t i = 0;; ++i) {
        LevelInfo* level = info.Get();
        if (!level || i >= ((*level).*zones).size())
            co_return;
        if (!SpawnFromZone(zones, i, ((*level).*zones)[i].Get()))
            co_return;
        co_await engine::WaitFixedStep{};
    }
}

bool SLevelState::SpawnFromZone(ZoneListField zones, std::size_t index, engine::SceneObject* zoneObject) {
    const bool playerList = zones == &LevelInfo::playerSpawnZones;
    const bool enemyList = zones == &LevelInfo::enemySpawnZones;
    const char* listName =
        playerList ? "playerSpawnZones" : (enemyList ? "enemySpawnZones" : "minionSpawnZones");
    // Logs and returns false in one go, so each `return fail(...)` also ends the calling routine.
    const auto fail = [&](const std::string& what) {
        OrvelLog::LogError("[SLevelState] " + std::string(listName) + "[" + std::to_string(index) +
                               "]: " + what + "; the rest of this list is not spawned",
                           this);
        return false;
    };
    if (!zoneObject)
        return fail("the zone object is missing");
    auto* zone = zoneObject->GetComponent<SpawnZone>();
    // A dynamic_cast of a null pointer gives null, so casting ahead of the check on `zone` is
    // harmless.
    auto* enemyZone = dynamic_cast<SpawnZoneForEnemy*>(zone);
    auto* playerZone = dynamic_cast<SpawnZoneForPlayer*>(zone);
    if (!zone)
        return fail(fmt::format("\"{}\" has no SpawnZone", zoneObject->Name()));
    // Minion zones share the enemy component, so only the player list asks for a different one.
    if (playerList ? !playerZone : !enemyZone)
        return fail(fmt::format("\"{}\" needs {}", zoneObject->Name(),
                                playerList ? "SpawnZoneForPlayer" : "SpawnZoneForEnemy"));
    engine::ObjectPool* pool = _spawnPool.Get();
    if (!pool)
        return fail("there is no pool \"SpawnPool\"");

    // Copied once because both the spawn and the ragdoll restart need it.
    const engine::Vec3 position = zoneObject->GetTransform().Position();
    engine::Handle<engine::SceneObject> spawned =
        pool->Spawn(zone->unitPrefabName, position, engine::Quat::Identity());
    engine::SceneObject* unit = spawned.Get();
    if (!unit)
        return fail("\"SpawnPool\" has no template \"" + zone->unitPrefabName + "\"");
    unit->GetTransform().SetLocalRotation(SpawnRotation());
    unit->GetTransform().SetLocalScale({zone->size, zone->size, zone->size});

    if (auto* ragdoll = unit->GetComponent<HumanRagdoll>(); ragdoll && enemyZone) {
        ragdoll->health = enemyZone->health;
        // The restart point is flattened to z = 0: a zone at (2, 5, 3) spawns its unit there but
        // restarts the ragdoll at (2, 5, 0).
        ragdoll->Restart({position.x, position.y, 0});
        ragdoll->rewards = enemyZone->rewards;
    }
    // Counters and victims go to the level CGame holds at this moment. Without one the unit still
    // spawns, but it is not counted, and a ball is neither given its damage nor listed as a
    // victim.
    LevelInfo* level = _game ? _game->Level() : nullptr;
    if (playerList) {
        auto* ball = unit->GetComponent<Ball>();
        if (!ball) {
            // The unit is already out of the pool at this point, so it has to go back before the
            // failure is reported.
            pool->Despawn(*unit);
            return fail("template \"" + zone->unitPrefabName + "\" has no Ball");
        }
        if (level) {
            level->countWeapons += 1;
            ball->damageWeapon = playerZone->damagePower;
            level->AddVictim(*ball);
        }
        if (auto* body = unit->GetComponent<engine::Rigidbody>())
            body->SetVelocity({1, 1, 1});
    } else if (enemyList && level) {
        level->countEnemies += 1;
    }
    // Comes last because the zone's fields are read up to this point. The failing paths return
    // earlier and leave the zone object in place.
    GetRuntime().Destroy(*zoneObject);
    return true;
}

void SLevelState::OnSystemDisable() {
    LevelInfo* info = _info.Get();
    engine::ObjectPool* pool = _spawnPool.Get();
    // Disabling can happen before a level was registered or the config arrived, in which case
    // there is nothing to play.
    if (!info || !pool || !_config)
        return;
    const auto& fx = _config->Core().CollideFx;
    if (!fx)
        return;
    for (const auto& victim : info->Victims()) {
        Ball* ball = victim.Get();
        // A ball that no longer exists, or one without a root body, has no position to use and
        // gets no burst.
        engine::Rigidbody* body = ball ? ball->rootBody.Get() : nullptr;
        if (!body)
            continue;
        if (engine::SceneObject* burst = pool->Spawn(*fx, body->Position(), engine::Quat::Identity()).Get())
            burst->GetTransform().SetLocalScale({1, 1, 1});
    }
}

}  // namespace Orvel::Wobblecrash::Systems
