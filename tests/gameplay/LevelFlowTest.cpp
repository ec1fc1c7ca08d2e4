// The game flow over authored levels: template choice, a level played and won by hits, rewards.
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "GameplayWorld.h"

namespace gameplaytest {
namespace {

// A world run by the real MGame instead of a plain game contract. The steps of the constructor
// depend on their order: the level list and rewards go into `core` before `Publish()` copies it,
// and the systems exist before MGame is added.
struct Flow {
    World w;
    std::shared_ptr<M::CGame> game;

    explicit Flow(const std::vector<std::string>& levels = {"levels/level01.json", "levels/level02.json",
                                                            "levels/level03.json", "levels/level04.json"}) {
        for (const std::string& path : levels)
            w.core.levels.push_back(w.Template(path));
        w.core.cyclingLevel = 2;
        w.core.levelRewards = {10, 20, 30};
        // No plain CGame is registered, so the one resolved below is MGame's.
        w.Publish(false);
        w.MakeSystems();
        w.rt.CreateObject("Game").AddComponent<M::MGame>();
        // Gives MGame a frame to start up before its contract is looked up.
        w.Frames(1);
        game = App::Common().Resolve<M::CGame>();
    }
    // Looked up on each call and not stored, so it follows the current level across restarts. A
    // level must be loaded.
    LevelInfo& Level() { return *game->Level(); }
};

TEST(GameFlow, TemplateIndexFollowsTheLevelNumberThenCycles) {
    Flow f;
    ASSERT_TRUE(f.game);
    EXPECT_EQ(f.game->LvlNum.Value(), 0);
    // All three numbers lie past the four templates, so the index has to come from the cycling
    // part, which starts at `cyclingLevel` and holds 2 and 3. Only that range is checked, not
    // which of the two is chosen.
    for (int n : {25, 4, 7}) {
        f.w.data->CurrentLevelNumber.Set(n);
        f.game->RestartLevel.Execute(true);
        EXPECT_GE(f.game->LvlNum.Value(), 2) << n;
        EXPECT_LT(f.game->LvlNum.Value(), 4) << n;
    }
    // A number inside the list is its own index, and a negative one falls back to the first
    // template.
    f.w.data->CurrentLevelNumber.Set(3);
    f.game->RestartLevel.Execute(true);
    EXPECT_EQ(f.game->LvlNum.Value(), 3);
    f.w.data->CurrentLevelNumber.Set(-4);
    f.game->RestartLevel.Execute(true);
    EXPECT_EQ(f.game->LvlNum.Value(), 0);
}

TEST(GameFlow, AuthoredLevelSpawnsFromTheSpawnPoolAndIsWonByHits) {
    Flow f;
    f.game->StartGameplay.Execute();
    EXPECT_TRUE(f.w.systems->ActiveSelf());
    f.w.Frames(10);
    ASSERT_EQ(f.w.Spawned("Enemy").size(), 1u);
    ASSERT_EQ(f.w.Spawned("Ball").size(), 1u);
    EXPECT_EQ(f.Level().countEnemies, 1);
    EXPECT_EQ(f.Level().countWeapons, 1);

    Ball& ball = *f.w.Spawned("Ball")[0]->GetComponent<Ball>();
    HumanRagdoll& enemy = *f.w.Spawned("Enemy")[0]->GetComponent<HumanRagdoll>();
    bool won = false;
    auto watch = f.game->OnLevelCompleted.Subscribe([&](bool r) { won = r; });
    int hits = 0;
    // The limit of 10 ends the loop if the figure never dies, and the hit count below then fails.
    while (f.w.pool->IsSpawned(enemy.GetObject()) && hits < 10) {
        // The ball's state is set by hand before each contact, so every hit is alike: moving up at
        // 30 into a surface whose normal points down, a head-on blow to the head.
        ball.timer = 0.2f;
        ball.lastFrameVelocity = {0, 30, 0};
        FakeCollision hit(*enemy.GetObject().Find("Hips/Chest/Head"), {0, -1, 0});
        ball.CollisionWithPlatform(hit.collision);
        ++hits;
        f.w.Frames(5);
    }
    EXPECT_EQ(hits, 2);  // health 40, damage 20
    EXPECT_EQ(f.game->CurrentReward.Value(), 40);
    EXPECT_EQ(f.Level().bonusRewards, 10);
    // Another 2.1 s for the win to be announced and the level to be cleared.
    f.w.Frames(105);
    EXPECT_TRUE(won);
    EXPECT_FALSE(f.w.systems->ActiveSelf());
    EXPECT_TRUE(f.w.Spawned("Ball").empty());
    EXPECT_EQ(f.w.Spawned("CollideFx").size(), 1u);  // where the ball was when the level ended

    // The level is already over, so a second result must be turned down. The loop below looks for
    // the whole logged text, so rewording that message in the manager breaks this test.
    f.game->OnLevelCompleted.Execute(true);
    bool refused = false;
    for (const auto& e : f.w.errors)
        refused = refused || e == "--- --- --- Tryed to show result screen again. value: True";
    EXPECT_TRUE(refused);

    f.game->LoadNextLevel.Execute();
    // The first level's reward of 10 plus the bonus of 10 checked above; the 40 in `CurrentReward`
    // is not part of the sum and is reset to 0.
    EXPECT_EQ(f.w.data->Money.Value(), 10 + 10);
    EXPECT_EQ(f.w.data->CurrentLevelNumber.Value(), 1);
    EXPECT_EQ(f.game->LvlNum.Value(), 1);
    EXPECT_EQ(f.game->CurrentReward.Value(), 0);
    // The callback writes to the local `won`, which is destroyed before `f`.
    watch.Dispose();
    // The message is evaluated only when the check fails, so `front()` is never called on an empty
    // list.
    EXPECT_TRUE(f.w.unhandled.empty()) << f.w.unhandled.front();
}

TEST(GameFlow, ALossReplayPaysTheKilledFiguresBonusAndSumsSaturate) {
    Flow f;
    std::vector<std::string> warnings;
    auto logged = f.w.rt.Log().Subscribe([&](const engine::LogMessage& m) {
        if (m.kind == engine::LogKind::Warning)
            warnings.push_back(std::string(m.text));
    });
    // The fail screen's continue replays the same template: the bonus of the figures killed is paid.
    f.w.data->Money.Set(5);
    f.Level().bonusRewards = 40;
    f.game->RestartLevel.Execute(false);
    // 5 + 40: after a loss only the bonus is paid, without the level's reward of 10.
    EXPECT_EQ(f.w.data->Money.Value(), 45);
    EXPECT_EQ(f.game->LvlNum.Value(), 0);

    // Near the top of the int range sums saturate instead of wrapping negative.
    f.w.data->Money.Set(2147483600);
    // 2147483600 + 100 is 53 more than an int can hold.
    f.Level().bonusRewards = 100;
    f.game->RestartLevel.Execute(false);
    EXPECT_EQ(f.w.data->Money.Value(), 2147483647);
    // The cap is one below the largest int, so adding 1 would not overflow yet; the number stays
    // put because of the game's own limit.
    f.w.data->CurrentLevelNumber.Set(M::MData::kMaxLevelNumber);
    f.game->LoadNextLevel.Execute();  // reward 10 on the largest money, one level past the largest
    EXPECT_EQ(f.w.data->Money.Value(), 2147483647);
    EXPECT_EQ(f.w.data->CurrentLevelNumber.Value(), M::MData::kMaxLevelNumber);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "[MGame] CurrentLevelNumber: 2147483646 + 1 saturates at 2147483646"),
              warnings.end());
    logged.Dispose();
    EXPECT_TRUE(f.w.unhandled.empty()) << f.w.unhandled.front();
}

// The level list of the authored core record, and per level the units its spawn zones name.
std::vector<std::string> AuthoredLevels() {
    // Read without the asset loader, so the expectation does not depend on the code under test. A
    // missing file or key throws and fails the test.
    std::ifstream in(ContentRoot() / "records" / "core.json");
    return nlohmann::json::parse(in).at("levels").get<std::vector<std::string>>();
}
// Counts, over the whole object tree, the components that have a "unitPrefabName": two zones
// naming "Ball" give `units["Ball"] == 2`.
std::map<std::string, int> ZoneUnits(const std::string& level) {
    std::ifstream in(ContentRoot() / level);
    std::map<std::string, int> units;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        // A missing key reads as an empty array, so objects without components are passed over,
        // and the recursion ends at those without children.
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.contains("unitPrefabName"))
                ++units[c["unitPrefabName"].get<std::string>()];
        for (const auto& child : o.value("children", nlohmann::json::array()))
            walk(child);
    };
    walk(nlohmann::json::parse(in));
    return units;
}

TEST(GameFlow, EveryAuthoredLevelLoadsAndSpawnsItsUnits) {
    const std::vector<std::string> levels = AuthoredLevels();
    ASSERT_GE(levels.size(), 10u);
    Flow f(levels);
    // `n` is both the index in the list and the level number, which works because numbers inside
    // the list are not cycled.
    for (int n = 0; n < static_cast<int>(levels.size()); ++n) {
        std::map<std::string, int> units = ZoneUnits(levels[static_cast<std::size_t>(n)]);
        // Indexing the map adds a 0 for a name that is absent, so a level without minions expects
        // none; that is why `units` is not const.
        const int expected[3] = {units["Enemy"], units["Minion"], units["Ball"]};
        ASSERT_GE(expected[0], 1) << levels[static_cast<std::size_t>(n)];
        ASSERT_GE(expected[2], 1) << levels[static_cast<std::size_t>(n)];
        f.w.data->CurrentLevelNumber.Set(n);
        f.game->RestartLevel.Execute(true);
        f.w.Frames(1);
        f.game->StartGameplay.Execute();
        // 0.12 s: time for the zones to spawn, with little left for play to change the counts.
        f.w.Frames(6);
        EXPECT_EQ(f.w.Spawned("Enemy").size(), static_cast<std::size_t>(expected[0])) << n;
        EXPECT_EQ(f.w.Spawned("Minion").size(), static_cast<std::size_t>(expected[1])) << n;
        EXPECT_EQ(f.w.Spawned("Ball").size(), static_cast<std::size_t>(expected[2])) << n;
        EXPECT_EQ(f.Level().countEnemies, expected[0]) << n;
        // The next round expects exact counts, so this level's units must be out of the pool by
        // then: the level is ended as a loss and given a frame.
        f.game->OnLevelCompleted.Execute(false);
        f.w.Frames(1);
    }
    EXPECT_TRUE(f.w.unhandled.empty()) << f.w.unhandled.front();
}

}  // namespace
}  // namespace gameplaytest
