#pragma once
// Spawn-zone markers placed inside a level template. The level-state system spawns `unitPrefabName` from
// the pool "SpawnPool" at the zone's position, scales it to `size` and then destroys the zone. Enemy and
// minion zones carry SpawnZoneForEnemy (the ragdoll's health and reward), player zones SpawnZoneForPlayer
// (the ball's damage per hit).
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

class SpawnZone : public engine::Component {
    ENGINE_TYPE(SpawnZone, engine::Component)

public:
    std::string unitPrefabName;
    float size = 1;

    static void DescribeFields(engine::FieldTable<SpawnZone>& f) {
        f.Field("unitPrefabName", &SpawnZone::unitPrefabName).Field("size", &SpawnZone::size);
    }
};

class SpawnZoneForEnemy final : public SpawnZone {
    ENGINE_TYPE(SpawnZoneForEnemy, SpawnZone)

public:
    int health = 0;
    int rewards = 0;

    static void DescribeFields(engine::FieldTable<SpawnZoneForEnemy>& f) {
        f.Base<SpawnZone>()
            .Field("health", &SpawnZoneForEnemy::health)
            .Field("rewards", &SpawnZoneForEnemy::rewards);
    }
};

class SpawnZoneForPlayer final : public SpawnZone {
    ENGINE_TYPE(SpawnZoneForPlayer, SpawnZone)

public:
    int damagePower = 0;

    static void DescribeFields(engine::FieldTable<SpawnZoneForPlayer>& f) {
        f.Base<SpawnZone>().Field("damagePower", &SpawnZoneForPlayer::damagePower);
    }
};
