// Spawned ragdolls hold together in the authored arenas: whatever random pose the spawner gives a figure,
// its joints keep every bone near the hips while it falls onto its net and lies there (no limb ends up
// stuck outside the arena's front or back pane).
#include <algorithm>

#include "GameplayWorld.h"

namespace gameplaytest {
namespace {

float WidestBoneGap(HumanRagdoll& ragdoll) {
    float widest = 0;
    const engine::Vec3 hips = ragdoll.BodyPosition();
    for (const auto& bone : ragdoll.Bones()) {
        if (engine::Rigidbody* body = bone.Get())
            widest = std::max(widest, (body->Position() - hips).Length());
    }
    return widest;
}

TEST(Ragdoll, SpawnedFiguresHoldTogetherInTheArena) {
    for (const char* path : {"levels/level06.json", "levels/level10.json"}) {
        World w;
        w.Publish();
        w.MakeSystems();
        w.LoadLevel(path);
        w.systems->SetActive(true);
        float widest = 0;
        for (int frame = 0; frame < 300; ++frame) {
            w.Frames(1);
            for (const char* kind : {"Enemy", "Minion"})
                for (engine::SceneObject* unit : w.Spawned(kind))
                    widest = std::max(widest, WidestBoneGap(*unit->GetComponent<HumanRagdoll>()));
        }
        EXPECT_FALSE(w.Spawned("Enemy").empty()) << path;
        // A figure is about 9 units tall at size 1.4; a torn-off limb drifts tens of units away.
        EXPECT_LT(widest, 9.f) << path;
    }
}

// Balls thrown up at a figure lying on its net, as the platform's centre part sends them.
TEST(Ragdoll, FiguresHoldTogetherUnderHits) {
    World w;
    w.Publish();
    w.MakeSystems();
    // The figure the level gets has lived before (as a preloaded one has): it is taken from the parked list.
    w.pool->Despawn(*w.pool->Spawn("Enemy", {0, 0, 0}, engine::Quat::Identity()).Get());
    w.Frames(1);
    w.LoadLevel("levels/level01.json");
    w.systems->SetActive(true);
    w.Frames(60);
    ASSERT_EQ(w.Spawned("Enemy").size(), 1u);
    ASSERT_EQ(w.Spawned("Ball").size(), 1u);
    auto& ragdoll = *w.Spawned("Enemy")[0]->GetComponent<HumanRagdoll>();
    ragdoll.health = 100000;
    auto& ball = *w.Spawned("Ball")[0]->GetComponent<Ball>();
    float widest = 0;
    for (int shot = 0; shot < 6; ++shot) {
        const engine::Vec3 target = ragdoll.BodyPosition();
        ball.rootBody->Teleport({target.x + static_cast<float>(shot % 3 - 1), -10, 0},
                                engine::Quat::Identity());
        ball.rootBody->SetVelocity({0, 72, 0});
        for (int frame = 0; frame < 90; ++frame) {
            w.rt.Step(1, 1.0 / 60);  // the game's frame rate: physics steps fall between frames
            widest = std::max(widest, WidestBoneGap(ragdoll));
        }
    }
    EXPECT_LT(widest, 9.f);
    EXPECT_LT(ragdoll.health, 100000 - 40) << "the shots must land";
}

}  // namespace
}  // namespace gameplaytest
