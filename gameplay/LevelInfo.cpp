/*
 * Keeps the level's list of victims, which are balls, and names the level's settings for content.
 * Removing a victim raises UpdateScale; adding one does not.
 */
#include "gameplay/level/LevelInfo.h"

#include <algorithm>

#include "engine/content/ObjectReference.h"
#include "gameplay/Ball.h"

namespace Orvel::Wobblecrash::Infos {

void LevelInfo::DescribeFields(engine::FieldTable<LevelInfo>& f) {
    f.Field("damageToWin", &LevelInfo::damageToWin)
        .Field("bonusRewards", &LevelInfo::bonusRewards)
        .Field("ragdollsCount", &LevelInfo::ragdollsCount)
        .Field("ragdollMaxScaleCoef", &LevelInfo::ragdollMaxScaleCoef)
        .Field("playerSpawnZones", &LevelInfo::playerSpawnZones)
        .Field("enemySpawnZones", &LevelInfo::enemySpawnZones)
        .Field("minionSpawnZones", &LevelInfo::minionSpawnZones)
        .Field("countWeapons", &LevelInfo::countWeapons)
        .Field("countEnemies", &LevelInfo::countEnemies)
        .Field("showTutorial", &LevelInfo::showTutorial)
        .Field("tutorFingerPos", &LevelInfo::tutorFingerPos)
        .Field("ragdollDeathSpawnGO", &LevelInfo::ragdollDeathSpawnGO);
}

// Duplicates are not checked: a ball added twice has two entries, and RemoveVictim takes out the
// first alone.
void LevelInfo::AddVictim(Ball& victim) {
    victims.emplace_back(victim);
}

void LevelInfo::RemoveVictim(Ball& victim) {
    auto it = std::find_if(victims.begin(), victims.end(), [&](const auto& v) { return v == &victim; });
    if (it != victims.end())
        victims.erase(it);
    // Raised after the erase, so listeners find the shortened list, and also when the ball was not
    // in it.
    UpdateScale.Execute();
}

IDamageable* LevelInfo::GetVictimWithTag(std::string_view tag) const {
    for (const auto& victim : victims) {
        // Handles that yield no ball are passed over; among several matches the earliest in the
        // list wins.
        if (Ball* ball = victim.Get(); ball && ball->GetObject().CompareTag(tag))
            return ball;
    }
    return nullptr;
}

}  // namespace Orvel::Wobblecrash::Infos
