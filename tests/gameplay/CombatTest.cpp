// Balls against the platform's parts, ragdolls and the loss height; ragdoll damage, death and the win check.
#include "GameplayWorld.h"

namespace gameplaytest {
namespace {

// A level with `enemies` enemy zones, `minions` minion zones and `balls` ball zones, spread apart.
struct Arena {
    World w;
    LevelInfo* level = nullptr;
    std::vector<int> completions;  // frame numbers of OnLevelCompleted, with the result as sign
    rx::Disposable watch;

    explicit Arena(int enemies, int balls, int minions = 0, float vibroTimeDelay = 0) {
        w.core.vibroTimeDelay = vibroTimeDelay;
        w.Publish();
        w.MakeSystems();
        auto dormant = w.rt.CreateDormant("Arena");
        auto& info = dormant->AddComponent<LevelInfo>();
        const auto add = [&](const char* kind, int i, engine::Vec3 at) -> engine::SceneObject& {
            auto zone = w.rt.CreateDormant(std::string(kind) + std::to_string(i));
            zone->GetTransform().SetPosition(at);
            if (std::string(kind) == "Ball") {
                auto& z = zone->AddComponent<SpawnZoneForPlayer>();
                z.unitPrefabName = "Ball";
                z.damagePower = 10;
            } else {
                auto& z = zone->AddComponent<SpawnZoneForEnemy>();
                z.unitPrefabName = kind;
                z.health = 30;
                z.rewards = std::string(kind) == "Enemy" ? 12 : 2;
            }
            return dormant->AddChild(std::move(zone));
        };
        for (int i = 0; i < enemies; ++i)
            info.enemySpawnZones.emplace_back(add("Enemy", i, {-20.f + 20.f * i, 40, 0}));
        for (int i = 0; i < minions; ++i)
            info.minionSpawnZones.emplace_back(add("Minion", i, {-10.f + 20.f * i, 20, 0}));
        for (int i = 0; i < balls; ++i)
            info.playerSpawnZones.emplace_back(add("Ball", i, {-20.f + 10.f * i, -10, 0}));
        level = w.rt.ActiveScene().AddRoot(std::move(dormant)).GetComponent<LevelInfo>();
        w.game->CurrentLevel.Set(engine::Handle<LevelInfo>(level));
        watch = w.game->OnLevelCompleted.Subscribe([this](bool won) {
            completions.push_back((won ? 1 : -1) * static_cast<int>(w.rt.Time().FrameCount()));
        });
        w.systems->SetActive(true);
        w.Frames(10);  // every unit spawned, the health bars have read their reference
        // No platform here: the balls float, so only the tests that drop one lose it.
        for (auto* ball : w.Spawned("Ball"))
            ball->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    }
    ~Arena() { watch.Dispose(); }

    Ball& BallAt(std::size_t i) { return *w.Spawned("Ball").at(i)->GetComponent<Ball>(); }
    HumanRagdoll& Ragdoll(const char* kind, std::size_t i = 0) {
        return *w.Spawned(kind).at(i)->GetComponent<HumanRagdoll>();
    }
    engine::SceneObject& Bone(HumanRagdoll& r) { return *r.GetObject().Find("Hips/Chest"); }
};

TEST(BallHits, OnlyOneHitPerWindowAndTheSecondContactIsIgnoredEntirely) {
    // The hit clock must be strictly above 0.15 s.
    for (auto [clock, lands] : {std::pair{0.2f, true}, {0.1501f, true}, {0.15f, false}, {0.0f, false}}) {
        Arena a(1, 1);
        Ball& ball = a.BallAt(0);
        HumanRagdoll& enemy = a.Ragdoll("Enemy");
        ball.lastFrameVelocity = {0, -10, 0};
        ball.rootBody->SetVelocity({3, -10, 0});
        ball.timer = clock;
        FakeCollision hit(a.Bone(enemy), {0, 1, 0});
        ball.CollisionWithPlatform(hit.collision);
        EXPECT_EQ(enemy.health, lands ? 20 : 30) << clock;
        if (lands) {
            EXPECT_FLOAT_EQ(ball.timer, 0);
            EXPECT_NEAR(ball.rootBody->Velocity().y, a.w.core.speedBounce, 1e-3f);
            // A second contact at once is ignored: no damage, no bounce.
            ball.rootBody->SetVelocity({3, -10, 0});
            ball.CollisionWithPlatform(hit.collision);
            EXPECT_EQ(enemy.health, 20);
            EXPECT_NEAR(ball.rootBody->Velocity().x, 3, 1e-3f);
        } else {
            EXPECT_NEAR(ball.rootBody->Velocity().x, 3, 1e-3f) << clock;
        }
    }
}

TEST(BallHits, MinionsTakeDamageAndBounceLikeEnemies) {
    Arena a(1, 1, 1);
    Ball& ball = a.BallAt(0);
    HumanRagdoll& minion = a.Ragdoll("Minion");
    ball.lastFrameVelocity = {0, -10, 0};
    ball.timer = 0.2f;
    FakeCollision hit(a.Bone(minion), {0, 1, 0});
    ball.CollisionWithPlatform(hit.collision);
    EXPECT_EQ(minion.health, 20);
    EXPECT_NEAR(ball.rootBody->Velocity().y, a.w.core.speedBounce, 1e-3f);
    EXPECT_EQ(a.w.game->CurrentReward.Value(), 10);
    EXPECT_EQ(a.level->EnemyDamage.Value(), 0) << "a minion's damage is not progress towards the win";
}

TEST(BallHits, PlatformPartsDecideTheDirection) {
    Arena a(1, 1);
    Ball& ball = a.BallAt(0);
    auto& platform =
        engine::Instantiate(a.w.rt, *a.w.assets.Load<engine::Template>("templates/units/Platform.json"));
    const float power = static_cast<float>(a.w.core.platformImpulsPower);
    for (int i = 0; i < 20; ++i) {
        FakeCollision centre(*platform.Find("Center"), {0, 1, 0});
        ball.CollisionWithPlatform(centre.collision);
        const engine::Vec3 v = ball.rootBody->Velocity();
        EXPECT_NEAR(v.y, 1.3f * power, 1e-3f);
        EXPECT_LE(std::abs(v.x), a.w.core.xVectorFromPlatformCenter * power + 1e-3f);
        FakeCollision left(*platform.Find("Left"), {0, 1, 0});
        ball.CollisionWithPlatform(left.collision);
        EXPECT_NEAR(ball.rootBody->Velocity().x, -a.w.core.xVectorFromPlatformSide * power, 1e-3f);
    }
    // A platform collider with another name leaves the velocity as physics made it.
    platform.Find("Center")->SetName("Rim");
    ball.rootBody->SetVelocity({4, -9, 0});
    FakeCollision rim(*platform.Find("Rim"), {0, 1, 0});
    ball.CollisionWithPlatform(rim.collision);
    EXPECT_NEAR(ball.rootBody->Velocity().x, 4, 1e-3f);
    EXPECT_NEAR(ball.rootBody->Velocity().y, -9, 1e-3f);
}

// A ball the platform keeps up that touches no figure for two minutes drops out like a stranded one; a
// figure contact restarts its clock.
TEST(FallWatch, ABallThatTouchesNoFigureForTwoMinutesIsStranded) {
    Arena a(1, 1);
    Ball& ball = a.BallAt(0);
    HumanRagdoll& enemy = a.Ragdoll("Enemy");
    enemy.outOfPlayHeight = -1e9f;  // no net here: the figure falls, and must stay in play
    auto& platform =
        engine::Instantiate(a.w.rt, *a.w.assets.Load<engine::Template>("templates/units/Platform.json"));
    const auto keepUp = [&](int seconds) {
        for (int s = 0; s < seconds; ++s) {
            FakeCollision centre(*platform.Find("Center"), {0, 1, 0});
            ball.CollisionWithPlatform(centre.collision);
            a.w.Frames(50);
        }
    };
    keepUp(30);
    enemy.health = 100000;
    FakeCollision touch(a.Bone(enemy), {0, 1, 0});
    ball.CollisionWithPlatform(touch.collision);
    static_assert(Ball::kIdleSeconds == 120);
    keepUp(118);
    EXPECT_FALSE(ball.Stranded());
    keepUp(4);
    EXPECT_TRUE(ball.Stranded());
}

TEST(FallWatch, LosingTheLastBallFailsOneFrameLaterOnlyWhileAnEnemyLives) {
    Arena a(1, 2);
    Ball& first = a.BallAt(0);
    Ball& second = a.BallAt(1);
    first.GetTransform().SetPosition({-20, -70, 0});
    a.w.Frames(1);
    EXPECT_EQ(a.level->countWeapons, 1);
    EXPECT_EQ(a.level->Victims().size(), 2u);
    a.w.Frames(5);
    EXPECT_TRUE(a.completions.empty());

    second.GetTransform().SetPosition({-10, -70, 0});
    a.w.Frames(1);
    const int lostFrame = static_cast<int>(a.w.rt.Time().FrameCount());
    EXPECT_EQ(a.level->countWeapons, 0);
    EXPECT_EQ(a.level->Victims().size(), 1u);
    EXPECT_TRUE(a.completions.empty());  // not in the frame of the fall
    a.w.Frames(1);
    ASSERT_EQ(a.completions.size(), 1u);
    EXPECT_EQ(a.completions[0], -(lostFrame + 1));
    a.w.Frames(5);
    EXPECT_EQ(a.completions.size(), 1u);  // counted once per enable
}

TEST(FallWatch, NoFailOnceTheEnemiesAreDeadAndLastEnemyDeathStillWins) {
    Arena a(1, 1);
    HumanRagdoll& enemy = a.Ragdoll("Enemy");
    enemy.ApplyDamage(30);
    EXPECT_EQ(a.level->countEnemies, 0);
    a.BallAt(0).GetTransform().SetPosition({-20, -70, 0});
    a.w.Frames(3);
    EXPECT_EQ(a.level->countWeapons, 0);
    EXPECT_TRUE(a.completions.empty());
    a.w.Frames(100);
    ASSERT_EQ(a.completions.size(), 1u);
    EXPECT_GT(a.completions[0], 0);
}

TEST(Ragdoll, HitsCloserThanTheVibrationDelayChangeOnlyTheTally) {
    Arena a(1, 1, 0, 0.5f);
    a.w.Frames(30);  // past the first 0.5 s of game time
    HumanRagdoll& enemy = a.Ragdoll("Enemy");
    int vibrations = 0;
    auto sub = a.w.vibrations->PlayVibration.Subscribe([&](int id) { vibrations += id == 1; });
    enemy.ApplyDamage(10);
    a.w.Frames(10);  // 0.2 s
    enemy.ApplyDamage(10);
    EXPECT_EQ(enemy.health, 20);
    EXPECT_EQ(a.w.game->CurrentReward.Value(), 20);
    EXPECT_EQ(a.level->EnemyDamage.Value(), 10) << "the progress counts only the applied hit";
    EXPECT_EQ(vibrations, 1);
    sub.Dispose();
}

// The progress the game screen's bar follows rises to the enemies' total health and no further, however
// much the last hits overshoot.
TEST(Ragdoll, EnemyDamageCountsEachHitUpToTheHealthItTook) {
    Arena a(2, 1);
    const auto hit = [&](int damage) {
        a.Ragdoll("Enemy", 0).ApplyDamage(damage);  // after a death the second enemy is the first spawned
        a.w.Frames(1);                              // hits in one frame are inside the damage delay
    };
    hit(25);
    hit(25);  // 5 of it was health
    EXPECT_EQ(a.level->EnemyDamage.Value(), 30);
    hit(25);
    hit(100);
    EXPECT_EQ(a.level->EnemyDamage.Value(), 60);
    EXPECT_EQ(a.w.game->CurrentReward.Value(), 175);
}

// A figure that falls below the platform's line (knocked off its net onto the ragdoll catch, where no ball
// in play reaches it) is out two seconds later: it dies as a killed one does, so the level can still end.
TEST(Ragdoll, AFigureBelowThePlatformLineIsKnockedOutAndTheLevelIsWon) {
    Arena a(1, 1);  // no nets here: the figure falls from y 40
    a.BallAt(0).rootBody->Teleport({25, 10, 0}, engine::Quat::Identity());  // out of the figure's way
    HumanRagdoll& enemy = a.Ragdoll("Enemy");
    engine::SceneObject& figure = enemy.GetObject();
    int frame = 0;
    while (enemy.BodyPosition().y >= enemy.outOfPlayHeight && frame++ < 500)
        a.w.Frames(1);
    ASSERT_LT(enemy.BodyPosition().y, enemy.outOfPlayHeight);
    a.w.Frames(95);  // 1.9 s below the line
    EXPECT_TRUE(a.w.pool->IsSpawned(figure));
    EXPECT_EQ(a.level->countEnemies, 1);
    a.w.Frames(10);
    EXPECT_FALSE(a.w.pool->IsSpawned(figure));
    EXPECT_EQ(a.level->countEnemies, 0);
    EXPECT_EQ(a.level->bonusRewards, 12);
    EXPECT_EQ(a.level->EnemyDamage.Value(), 30);
    EXPECT_EQ(a.w.game->CurrentReward.Value(), 0) << "no hit was dealt";
    EXPECT_EQ(a.w.Spawned("CollideFx").size(), 1u);
    a.w.Frames(101);
    ASSERT_EQ(a.completions.size(), 1u);
    EXPECT_GT(a.completions[0], 0);
}

TEST(Ragdoll, DeathBurstsReturnsPaysAndWinsTwoSecondsLater) {
    Arena a(2, 1);
    HumanRagdoll& first = a.Ragdoll("Enemy", 0);
    HumanRagdoll& second = a.Ragdoll("Enemy", 1);
    auto* bar = first.GetObject().GetComponentInChildren<Orvel::Wobblecrash::Components::HPBar>(true);
    ASSERT_NE(bar, nullptr);
    first.health = 5;
    first.ApplyDamage(10);
    EXPECT_EQ(first.health, -5);
    EXPECT_FLOAT_EQ(bar->fillImage->FillAmount(), 0);
    EXPECT_FALSE(a.w.pool->IsSpawned(first.GetObject()));
    EXPECT_EQ(a.level->countEnemies, 1);
    EXPECT_EQ(a.level->bonusRewards, 12);
    ASSERT_EQ(a.w.Spawned("CollideFx").size(), 1u);
    auto* burst = a.w.Spawned("CollideFx")[0];
    EXPECT_FLOAT_EQ(burst->GetTransform().LocalScale().x, static_cast<float>(a.w.core.sizeEnemyDeathFx));
    const engine::Color tint =
        burst->GetComponent<engine::fx::ParticleSystem>()->Settings().startColor.colorMin;
    EXPECT_NEAR(tint.r, 1.0f, 1e-4f);  // the enemy material's "_Color2"
    EXPECT_NEAR(tint.g, 0.32f, 1e-4f);
    a.w.Frames(110);
    EXPECT_TRUE(a.completions.empty());  // an enemy is left: the check does nothing

    second.ApplyDamage(30);
    a.w.Frames(99);
    EXPECT_TRUE(a.completions.empty());
    a.w.Frames(2);
    ASSERT_EQ(a.completions.size(), 1u);
    EXPECT_GT(a.completions[0], 0);
}

TEST(Ragdoll, MassCoefficientOfZeroKeepsTheAuthoredMasses) {
    World w;
    w.core.humanMassCoef = 0;
    w.Publish();
    auto& ragdoll = engine::Instantiate(w.rt, *w.assets.Load<engine::Template>("templates/units/Enemy.json"));
    w.Frames(2);
    float total = 0;
    for (const auto& bone : ragdoll.GetComponent<HumanRagdoll>()->Bones())
        total += bone->mass;
    EXPECT_NEAR(total, 9.3f, 1e-3f);
    EXPECT_FALSE(w.errors.empty());
}

}  // namespace
}  // namespace gameplaytest
