#pragma once
// Marks that any BaseSceneObject can broadcast to every live BaseSceneObject. Nothing in the game raises or
// handles them; they are part of the framework's vocabulary.
#include <cstdint>

enum class TriggerMark : std::int32_t {
    NoArmor = 0,
    StartRegeneration = 1,
    StopRegeneration = 2,
    FullHp = 3,
    TinPickup = 4,
    HGExplosion = 5,
    DashUse = 6,
    TPSShooting = 7,
    DeathScreenSecondLeft = 8,
    DeathScreenLastSecond = 9,
    PlayerRespawned = 10,
    AbilityRecharge = 11,
    EndBattle = 12,
    EndBattleTick = 13,
};
