// Spawning from the level's zones: one unit per zone kind per physics step, counters, placement.
#include <cmath>

#include "GameplayWorld.h"

namespace gameplaytest {
namespace {

struct ZoneSpec {
    const char* kind;  // "Enemy", "Minion", "Ball"
    engine::Vec3 position;
};

// A level tree built in code: a LevelInfo root and one zone object per spec, listed in the info.
LevelInfo& MakeLevel(World& w, const std::vector<ZoneSpec>& zones) {
    // The tree is put together outside the scene and added only when the zones are filled in and
    // listed.
    auto dormant = w.rt.CreateDormant("TestLevel");
    auto& info = dormant->AddComponent<LevelInfo>();
    int i = 0;
    for (const auto& z : zones) {
        // The counter runs across all kinds, so names stay unique: two enemies and a ball become
        // Enemy0, Enemy1 and Ball2.
        auto zone = w.rt.CreateDormant(std::string(z.kind) + std::to_string(i++));
        zone->GetTransform().SetPosition(z.position);
        if (std::string(z.kind) == "Ball") {
            auto& spawn = zone->AddComponent<SpawnZoneForPlayer>();
            spawn.unitPrefabName = "Ball";
            spawn.damagePower = 10;
        } else {
            // Minion zones use the same component as enemy zones; only the prefab name and the
            // list they are entered in tell them apart.
            auto& spawn = zone->AddComponent<SpawnZoneForEnemy>();
            spawn.unitPrefabName = z.kind;
            spawn.health = 30;
            spawn.rewards = 5;
        }
        // Ownership moves to the parent here and the local pointer is empty afterwards, so the
        // list below must use the returned reference.
        auto& added = dormant->AddChild(std::move(zone));
        auto& list = std::string(z.kind) == "Ball"    ? info.playerSpawnZones
                     : std::string(z.kind) == "Enemy" ? info.enemySpawnZones
                                                      : info.minionSpawnZones;
        list.emplace_back(added);
    }
    auto& level = w.rt.ActiveScene().AddRoot(std::move(dormant));
    auto* live = level.GetComponent<LevelInfo>();
    // This hands the level over. The tests activate the systems only afterwards, which leaves them
    // room to change zones or flags first.
    w.game->CurrentLevel.Set(engine::Handle<LevelInfo>(live));
    return *live;
}

TEST(Spawning, OneUnitPerKindPerPhysicsStepFromTheFirstFrame) {
    World w;
    w.Publish();
    w.MakeSystems();
    auto& level = MakeLevel(
        w, {{"Enemy", {-15, 20, 0}}, {"Enemy", {0, 20, 0}}, {"Enemy", {15, 20, 4}}, {"Ball", {0, 0, 0}}});
    // Cleared beforehand so that the check further down proves that spawning sets it.
    level.showTutorial = false;
    w.systems->SetActive(true);
    // The first enemy and the ball in the frame the level is handed over, then one enemy per step.
    EXPECT_EQ(w.Spawned("Enemy").size(), 1u);
    EXPECT_EQ(w.Spawned("Ball").size(), 1u);
    w.Frames(1);
    EXPECT_EQ(w.Spawned("Enemy").size(), 2u);
    w.Frames(1);
    EXPECT_EQ(w.Spawned("Enemy").size(), 3u);
    // Three extra steps show that a used zone does not spawn again.
    w.Frames(3);
    EXPECT_EQ(w.Spawned("Enemy").size(), 3u);
    EXPECT_EQ(w.Spawned("Minion").size(), 0u);
    EXPECT_EQ(level.countEnemies, 3);
    EXPECT_EQ(level.countWeapons, 1);
    ASSERT_EQ(level.Victims().size(), 1u);
    // The ball's damage comes from the zone's damagePower of 10, which MakeLevel sets.
    EXPECT_EQ(level.Victims()[0]->damageWeapon, 10);
    EXPECT_TRUE(level.showTutorial);

    // The zone at depth 4 puts its ragdoll on the plane z = 0; every unit is turned by about 179.36°.
    const auto enemies = w.Spawned("Enemy");
    EXPECT_FLOAT_EQ(enemies[2]->GetTransform().Position().z, 0);
    EXPECT_FLOAT_EQ(enemies[2]->GetTransform().Position().x, 15);
    const engine::Quat turn = enemies[0]->GetTransform().LocalRotation();
    // A unit quaternion holds the cosine of half the angle in w, so 2 * acos(w) gives the turn
    // back. Half of 179.36° is 89.68°, whose sine is 0.99998; finding that in y shows that the
    // turn is about the vertical axis.
    EXPECT_NEAR(2 * std::acos(turn.w) * 180 / 3.14159265f, 179.36f, 0.01f);
    EXPECT_NEAR(turn.y, 0.99998f, 1e-4f);
    auto* ragdoll = enemies[0]->GetComponent<HumanRagdoll>();
    EXPECT_EQ(ragdoll->health, 30);
    EXPECT_EQ(ragdoll->rewards, 5);
    EXPECT_TRUE(w.unhandled.empty()) << w.unhandled.front();
}

TEST(Spawning, AuthoringErrorStopsOnlyItsOwnList) {
    World w;
    w.Publish();
    w.MakeSystems();
    auto& level = MakeLevel(w, {{"Enemy", {-10, 20, 0}}, {"Ball", {0, 0, 0}}});
    // The name is spoiled after the level is handed over but before the systems run. The ball list
    // must still spawn, and the enemy counter must stay at 0 because nothing was created.
    level.enemySpawnZones[0]->GetComponent<SpawnZone>()->unitPrefabName = "NoSuchUnit";
    w.systems->SetActive(true);
    w.Frames(2);
    EXPECT_EQ(w.Spawned("Enemy").size(), 0u);
    EXPECT_EQ(w.Spawned("Ball").size(), 1u);
    EXPECT_EQ(level.countEnemies, 0);
    // The message has to name the list and the index, so that the faulty zone can be found in the
    // level.
    bool named = false;
    for (const auto& e : w.errors)
        named = named || e.find("enemySpawnZones[0]") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(Spawning, EndOfLevelLeavesABurstPerBallEvenAfterThePoolTookThemBack) {
    World w;
    w.Publish();
    w.MakeSystems();
    auto& level = MakeLevel(
        w, {{"Enemy", {0, 30, 0}}, {"Ball", {-10, 0, 0}}, {"Ball", {0, 0, 0}}, {"Ball", {10, 0, 0}}});
    w.systems->SetActive(true);
    // Balls appear one per step, so four frames are enough for all three.
    w.Frames(4);
    ASSERT_EQ(level.Victims().size(), 3u);
    // The order matters: the balls are back in the pool before the level ends, so the bursts must
    // come from the level's victim list and not from a search for active balls.
    w.pool->DespawnAll();
    w.systems->SetActive(false);
    EXPECT_EQ(w.Spawned("CollideFx").size(), 3u);
}

TEST(Spawning, VictimLookupByTagTakesTheFirstSpawned) {
    World w;
    w.Publish();
    w.MakeSystems();
    auto& level = MakeLevel(w, {{"Ball", {-10, 0, 0}}, {"Ball", {10, 0, 0}}});
    w.systems->SetActive(true);
    w.Frames(2);
    ASSERT_EQ(level.Victims().size(), 2u);
    // Both balls get the same tag, so the lookup has to choose, and it must take the one at index
    // 0.
    level.Victims()[0]->GetObject().SetTag("Hot");
    level.Victims()[1]->GetObject().SetTag("Hot");
    // The lookup returns the interface, whose address inside the object can differ from the
    // component's own; the cast makes both sides the same pointer type.
    EXPECT_EQ(level.GetVictimWithTag("Hot"), static_cast<IDamageable*>(level.Victims()[0].Get()));
    EXPECT_EQ(level.GetVictimWithTag("Cold"), nullptr);
}

}  // namespace
}  // namespace gameplaytest
