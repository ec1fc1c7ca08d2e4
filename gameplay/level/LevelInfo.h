#pragma once
// The live level's record, on the root of every level template. The counters are plain integers shared by
// the ball, the ragdolls and the screens through CGame::CurrentLevel; `victims` lists the level's balls in
// spawn order (weak handles: a ball destroyed since reads as empty and is skipped by the lookups).
// Fields nothing reads (`ragdollsCount`, `ragdollMaxScaleCoef`, `tutorFingerPos`, `ragdollDeathSpawnGO`)
// stay so that authored templates load unchanged.
//
// `EnemyDamage` (run time, decided here) is the damage the level's enemies have taken: each applied hit
// counts up to the health it took, and a figure knocked out of play counts the health it had left. So it
// rises from 0 to the enemies' total health, which an authored `damageToWin` equals, and the game screen's
// progress bar follows it. (CGame::CurrentReward, the damage tally, also counts hits on minions and hits
// inside a figure's damage delay: it passes `damageToWin` in most levels.)
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldTable.h"
#include "infosystems/BaseInfo.h"
#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"
#include "reactive/Unit.h"

class IDamageable;

namespace Orvel::Wobblecrash::Components {
class Ball;
}

namespace Orvel::Wobblecrash::Infos {

class LevelInfo final : public Tarnwick::Common::InfoSystems::BaseInfo<LevelInfo> {
    ENGINE_TYPE(LevelInfo, engine::Component)

public:
    using Ball = Orvel::Wobblecrash::Components::Ball;

    // --- authored ---------------------------------------------------------------------------------------
    int damageToWin = 0;
    int bonusRewards = 0;
    int ragdollsCount = 0;
    float ragdollMaxScaleCoef = 2;
    std::vector<engine::Handle<engine::SceneObject>> playerSpawnZones;
    std::vector<engine::Handle<engine::SceneObject>> enemySpawnZones;
    std::vector<engine::Handle<engine::SceneObject>> minionSpawnZones;
    int countWeapons = 0;
    int countEnemies = 0;
    bool showTutorial = false;
    engine::Handle<engine::Transform> tutorFingerPos;
    engine::Handle<engine::SceneObject> ragdollDeathSpawnGO;

    static void DescribeFields(engine::FieldTable<LevelInfo>& f);

    // --- run time -----------------------------------------------------------------------------------------
    // Executed each time a ball leaves `victims`.
    rx::Command<rx::Unit> UpdateScale;
    // Damage taken by the level's enemies, capped per figure at its health (see above).
    rx::ObservableProperty<int> EnemyDamage{0};

    const std::vector<engine::Handle<Ball>>& Victims() const { return victims; }
    void AddVictim(Ball& victim);
    // Removes the first occurrence, then executes UpdateScale.
    void RemoveVictim(Ball& victim);
    // The first ball, in spawn order, whose scene object carries `tag`; null when none does.
    IDamageable* GetVictimWithTag(std::string_view tag) const;

private:
    std::vector<engine::Handle<Ball>> victims;
};

}  // namespace Orvel::Wobblecrash::Infos
