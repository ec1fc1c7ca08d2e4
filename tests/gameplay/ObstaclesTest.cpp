// Obstacles and their trigger colliders on the authored obstacle levels: the damage collider's cool-down,
// layer and tag rules, the press's cycle and squeeze, the flippers' hold and release, and the lit objects'
// glow, crack and burst.
#include <algorithm>
#include <cmath>

#include "GameplayWorld.h"
#include "gameplay/obstacles/Flipper.h"
#include "gameplay/obstacles/LightUpObject.h"
#include "gameplay/obstacles/Mover.h"
#include "gameplay/obstacles/PlayerDamageCollider.h"
#include "gameplay/obstacles/Press.h"
#include "managers/MSound.h"

namespace gameplaytest {
namespace {

using M::SoundType;

// An authored level, published and played: its obstacles live, its units are spawned, the balls float
// where they spawned (no gravity, no drift), so nothing falls out while a test pokes at the triggers.
struct ObstacleLevel {
    World w;
    LevelInfo* level = nullptr;
    std::shared_ptr<M::CSound> sound;
    int collisionSounds = 0;
    int flipperClicks = 0;
    rx::Disposable soundWatch;

    explicit ObstacleLevel(const std::string& path) {
        w.core.timeBetweenDamageObstacle = 1;
        w.core.flipperStrength = 20000;
        w.core.DestroyObstacleFx = w.Template("templates/units/DestroyObstacleFx.json");
        w.pool->AddTemplate("DestroyObstacleFx", w.core.DestroyObstacleFx);
        w.Publish();
        auto& owner = w.rt.CreateObject("Sound");
        sound = M::CSound::Get(&owner, "");
        App::Common().Register(sound);
        soundWatch = sound->PlaySound.Subscribe([this](SoundType t) {
            collisionSounds += t == SoundType::CollisionSound;
            flipperClicks += t == SoundType::FlipperClick;
        });
        w.MakeSystems();
        level = &w.LoadLevel(path);
        w.systems->SetActive(true);
        // Past the first second of game time (a fresh entry, time 0, is ready only then), with every ball
        // held still where it spawned from its first frame on: a ball left falling would drop below the
        // arena, and the level's last lost ball leaves `victims`, so the triggers would find no victim.
        for (int frame = 0; frame < 60; ++frame) {
            w.Frames(1);
            for (auto* ball : w.Spawned("Ball")) {
                auto* body = ball->GetComponent<engine::Rigidbody>();
                body->SetUseGravity(false);
                body->SetVelocity({});
            }
        }
    }
    ~ObstacleLevel() { soundWatch.Dispose(); }

    template <class T>
    std::vector<T*> All() {
        return level->GetObject().GetComponentsInChildren<T>();
    }
    engine::Collider& BallCollider(std::size_t i = 0) {
        return *w.Spawned("Ball").at(i)->GetComponent<engine::Collider>();
    }
    // A stand-alone collider on `layer` carrying `tag`.
    engine::Collider& Shape(const char* layer, const char* tag) {
        auto& o = w.rt.CreateObject(std::string("Shape") + layer + tag);
        o.SetLayer(w.rt.Layers().Find(layer));
        o.SetTag(tag);
        return o.AddComponent<engine::SphereCollider>();
    }
};

TEST(DamageCollider, EnterPlaysAndLightsOnceAStayLightsOncePerCoolDown) {
    ObstacleLevel l("levels/level16.json");  // breakable blocks with 2 hit points
    auto* trigger = l.All<PlayerDamageCollider>().at(0);
    LightUpObject* block = trigger->owner.Get();
    ASSERT_NE(block, nullptr);
    block->HP = block->MaxHP = 100;  // count the reactions without bursting it
    ASSERT_TRUE(trigger->isInited);
    EXPECT_FLOAT_EQ(trigger->timeBetweenDamage, 1);

    engine::Collider& ball = l.BallCollider();
    trigger->OnTriggerEnter(ball);
    EXPECT_EQ(l.collisionSounds, 1);
    EXPECT_EQ(block->HP, 99);
    l.w.Frames(10);
    trigger->OnTriggerEnter(ball);  // again within the cool-down: nothing
    EXPECT_EQ(l.collisionSounds, 1);
    EXPECT_EQ(block->HP, 99);
    // Staying 2.5 s in all: reactions at 0 s, just after 1 s and just after 2 s.
    for (int i = 10; i < 125; ++i) {
        trigger->OnTriggerStay(ball);
        l.w.Frames(1);
    }
    EXPECT_EQ(block->HP, 97);
    EXPECT_EQ(l.collisionSounds, 1);
}

TEST(DamageCollider, TagsPickTheVictimAndWallsStampWithoutLighting) {
    ObstacleLevel l("levels/level16.json");
    auto* trigger = l.All<PlayerDamageCollider>().at(0);
    LightUpObject* block = trigger->owner.Get();
    block->HP = block->MaxHP = 100;
    // Unknown tag on the ball layer, and the ball's tag off the ball layer: ignored on enter.
    trigger->OnTriggerEnter(l.Shape("Weapon", "Stone"));
    trigger->OnTriggerEnter(l.Shape("Walls", "Ball"));
    EXPECT_TRUE(trigger->Victims().empty());
    EXPECT_EQ(l.collisionSounds, 0);

    trigger->OnTriggerEnter(l.BallCollider());
    ASSERT_EQ(trigger->Victims().size(), 1u);
    EXPECT_EQ(block->HP, 99);
    // A shape with the ball's tag on "Walls" staying inside stamps the shared entry but lights nothing.
    engine::Collider& wall = l.Shape("Walls", "Ball");
    l.w.Frames(60);
    trigger->OnTriggerStay(wall);
    EXPECT_EQ(block->HP, 99);
    const float stamped = trigger->Victims()[0].time;
    EXPECT_NEAR(stamped, l.w.rt.Time().GameTime(), 1e-4);
    trigger->OnTriggerStay(l.BallCollider());  // the ball itself is now inside that cool-down
    EXPECT_EQ(block->HP, 99);
}

TEST(LitObject, CracksAtItsHitPointsThenBurstsAndLeavesTheLevel) {
    ObstacleLevel l("levels/level16.json");
    auto blocks = l.All<LightUpObject>();
    ASSERT_EQ(blocks.size(), 2u);
    LightUpObject& block = *blocks[0];
    block.HP = block.MaxHP = 3;
    engine::Handle<LightUpObject> handle(&block);
    engine::Handle<PlayerDamageCollider> trigger(l.All<PlayerDamageCollider>().at(0));
    ASSERT_EQ(trigger->owner.Get(), &block);  // the block's own trigger: it goes with the block
    auto* mesh = block.meshRenderers.at(0).Get();

    block.LightUp();
    EXPECT_EQ(block.HP, 2);
    EXPECT_TRUE(block.Cracking());
    l.w.Frames(20);  // the crack tween (0.33 s) ends at 2/3 -> 1/3
    EXPECT_FALSE(block.Cracking());
    EXPECT_NEAR(mesh->GetMaterial().GetFloat("_RadiusInner"), 1.f / 3, 1e-4f);
    EXPECT_NEAR(mesh->GetMaterial().GetFloat("_Cutoff"), 1.f / 6, 1e-4f);
    block.LightUp();
    l.w.Frames(20);
    EXPECT_NEAR(mesh->GetMaterial().GetFloat("_RadiusInner"), 0.f, 1e-4f);
    EXPECT_EQ(l.w.Spawned("DestroyObstacleFx").size(), 0u);

    block.LightUp();  // the third hit bursts it
    ASSERT_EQ(l.w.Spawned("DestroyObstacleFx").size(), 1u);
    const auto& colour = l.w.Spawned("DestroyObstacleFx")[0]
                             ->GetComponent<engine::fx::ParticleSystem>()
                             ->Settings()
                             .startColor;
    EXPECT_EQ(colour.mode, engine::fx::ColorMode::RandomBetweenTwoColors);
    EXPECT_NEAR(colour.colorMax.r, colour.colorMin.r / 1.5f, 1e-4f);  // one material: 1.5 times darker
    l.w.Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(trigger);
    EXPECT_EQ(l.All<LightUpObject>().size(), 1u);
    EXPECT_EQ(l.All<PlayerDamageCollider>().size(), 1u);
    EXPECT_TRUE(l.w.errors.empty()) << l.w.errors.front();
}

TEST(LitObject, AnUnbreakableBumperGlowsPulsesAndIgnoresHitsWhileLit) {
    ObstacleLevel l("levels/level15.json");
    LightUpObject& bumper = *l.All<LightUpObject>().at(0);
    ASSERT_LT(bumper.MaxHP, 0);
    auto* mesh = bumper.meshRenderers.at(0).Get();
    const auto normal = mesh->GetSharedMaterial();
    const engine::Vec3 scale = bumper.GetTransform().LocalScale();
    bumper.LightUp();
    EXPECT_TRUE(bumper.isLighting);
    EXPECT_EQ(mesh->GetSharedMaterial(), bumper.lightUpMat.Shared());
    l.w.Frames(6);  // half the light-up time (0.25 s): at the peak of the pulse
    EXPECT_GT(bumper.GetTransform().LocalScale().x, scale.x * 1.03f);
    bumper.LightUp();  // ignored while lit
    l.w.Frames(10);
    EXPECT_FALSE(bumper.isLighting);
    EXPECT_EQ(mesh->GetSharedMaterial(), normal);
    EXPECT_NEAR(bumper.GetTransform().LocalScale().x, scale.x, 1e-4f);
}

TEST(Press, JawsCloseAndOpenInTheirTimesAndSqueezeOnlyInsideBoth) {
    ObstacleLevel l("levels/level12.json");
    Press& press = *l.All<Press>().at(0);
    engine::SceneObject& jaw = *press.cube1.Get();
    const float open = -9.f;  // where level 12 authors the first jaw (14 apart, 4 wide)
    const float closed = press.dest1->Position().x;
    EXPECT_GT(std::fabs(open - closed), 5.f);
    // Closed time1 (0.5 s) after it opened, open again time2 (1 s) later, and so on.
    std::vector<int> closedAt, openAt;
    for (int frame = 10; frame < 160; ++frame) {
        const float x = jaw.GetTransform().Position().x;
        if (std::fabs(x - closed) < 1e-3f && (closedAt.empty() || frame - closedAt.back() > 5))
            closedAt.push_back(frame);
        if (std::fabs(x - open) < 1e-3f && (openAt.empty() || frame - openAt.back() > 5))
            openAt.push_back(frame);
        l.w.Frames(1);
    }
    ASSERT_GE(closedAt.size(), 2u);
    EXPECT_NEAR(closedAt[1] - closedAt[0], 75, 2);  // one cycle: 0.5 s + 1 s
    // The sampling starts somewhere in a cycle: the first opening counted is the one after a closing.
    const auto opened = std::find_if(openAt.begin(), openAt.end(), [&](int f) { return f > closedAt[0]; });
    ASSERT_NE(opened, openAt.end());
    EXPECT_NEAR(*opened - closedAt[0], 50, 2);  // opening takes time2

    PressDamageCollider& a = *press.cube1Trigger.Get();
    PressDamageCollider& b = *press.cube2Trigger.Get();
    engine::Collider& ball = l.BallCollider();
    a.OnTriggerEnter(ball);
    l.w.Frames(60);
    a.OnTriggerStay(ball);  // inside one jaw only
    EXPECT_EQ(press.Squeezes(), 0);
    b.OnTriggerEnter(ball);
    l.w.Frames(60);
    b.OnTriggerStay(ball);
    EXPECT_EQ(press.Squeezes(), 1);
    auto* body = l.w.Spawned("Ball")[0]->GetComponent<engine::Rigidbody>();
    EXPECT_GT(body->Velocity().y, 50.f);  // spat out upwards
    a.OnTriggerStay(ball);                // within the cool-down
    EXPECT_EQ(press.Squeezes(), 1);
    a.OnTriggerExit(ball);
    l.w.Frames(60);
    b.OnTriggerStay(ball);  // left the first jaw
    EXPECT_EQ(press.Squeezes(), 1);
}

TEST(Flipper, HoldingSwingsEveryFlipperAndReleasingBringsThemBack) {
    ObstacleLevel l("levels/level11.json");
    auto flippers = l.All<Flipper>();
    ASSERT_EQ(flippers.size(), 2u);
    for (Flipper* f : flippers) {
        EXPECT_FLOAT_EQ(f->hitStrenght, 20000);
        ASSERT_TRUE(f->hinge);
    }
    int vibrations = 0;
    auto sub = l.w.vibrations->PlayVibration.Subscribe([&](int id) { vibrations += id == 1; });
    l.w.input->OnHoldStarted.Execute();
    EXPECT_EQ(l.flipperClicks, 2);
    EXPECT_EQ(vibrations, 1);  // one flipper listens
    l.w.Frames(30);
    for (Flipper* f : flippers) {
        EXPECT_TRUE(f->Pressed());
        EXPECT_NEAR(f->hinge->Angle(), 45.f, 3.f);
        EXPECT_FLOAT_EQ(f->hinge->spring.targetPosition, 45.f);
    }
    l.w.input->OnHoldReleased.Execute(0.5f);
    l.w.Frames(30);
    for (Flipper* f : flippers)
        EXPECT_NEAR(f->hinge->Angle(), 0.f, 3.f);
    sub.Dispose();
}

TEST(Mover, ShuttlesItsLedgeToTheFarPointAndBack) {
    ObstacleLevel l("levels/level13.json");
    Mover& mover = *l.All<Mover>().at(0);
    engine::Transform& ledge = mover.moveGO->GetTransform();
    const float far = mover.dest->Position().x;
    std::vector<int> farAt, nearAt;
    for (int frame = 10; frame < 560; ++frame) {
        const float x = ledge.Position().x;
        if (std::fabs(x - far) < 1e-3f && (farAt.empty() || frame - farAt.back() > 5))
            farAt.push_back(frame);
        if (std::fabs(x - mover.origPos.x) < 1e-3f && (nearAt.empty() || frame - nearAt.back() > 5))
            nearAt.push_back(frame);
        l.w.Frames(1);
    }
    ASSERT_GE(farAt.size(), 2u);
    ASSERT_GE(nearAt.size(), 1u);
    EXPECT_NEAR(farAt[1] - farAt[0], 250, 2);  // 2.5 s out, 2.5 s back
    EXPECT_NEAR(nearAt[0] - farAt[0], 125, 2);
}

TEST(StrandedBall, DropsOutAfterFlyingLongWithoutPlatformOrFigure) {
    ObstacleLevel l("levels/level11.json");
    auto* ball = l.w.Spawned("Ball")[0]->GetComponent<Ball>();
    l.w.Frames(static_cast<int>(Ball::kStrandedSeconds / 0.02) + 5);
    EXPECT_TRUE(ball->Stranded());
    EXPECT_FALSE(ball->rootBody->detectCollisions);
}

}  // namespace
}  // namespace gameplaytest
