#pragma once
// The player's weapon. A ball flies under physics and is steered only by what it hits: the platform's
// named parts ("Left", "Right", "Center") send it up and sideways at `platformImpulsPower`, enemies and
// minions make it rebound at `speedBounce` and take its damage (at most once per 0.15 s of the hit clock),
// a "DownStick" surface kicks it back up, and anything else reflects it at its speed before the contact.
// A ball whose local y drops below `minBallPos` is lost; losing the last one while an enemy lives fails the
// level one frame later.
//
// Decisions:
// - One fall watch per ball instance, started at its first enable and kept for the instance's life. It
//   counts a fall once per enable (`locker`, cleared on every enable), which is what a fresh watch per
//   enable would do, without piling up watches of earlier lives in the bag.
// - A ball has no damage value: Damage() is 0 and ApplyDamage changes nothing (the press, its only caller,
//   must leave the ball and its `victims` entry as they are).
// - Bouncing off a moving body (anything with a rigid body that is not a ball, reached by the "anything
//   else" rule) reflects the ball in that body's frame at the contact point, so a swinging flipper or a
//   closing jaw hands on its own speed; a static surface reflects at the speed before the contact as
//   before. Without this a flipper could not lift a ball at all.
// - A stranded ball drops out (a deviation that keeps every level finite): a ball that has touched neither
//   the platform nor a figure for kStrandedSeconds (bouncing for ever between pads, ledges or obstacles
//   where it can neither fall nor reach a figure) stops colliding and falls out of the arena, and is then
//   lost like any other ball. It collides again at its next enable. A ball that the platform keeps up but
//   that touches no figure for kIdleSeconds is stranded the same way: a shot that can reach no figure (a
//   roof or a shield the player keeps bouncing it into) must not hold the level open for ever; once every
//   ball is out the level is lost, and its retry starts the figures afresh.
// - A collision without contact points (none are reported on exit only) keeps the previous normal.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/IDamageable.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace Orvel::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
}  // namespace Orvel::HyperCasualTemplate::Managers

namespace Orvel::Wobblecrash::Components {

class HumanRagdoll;

class Ball final : public engine::Component, public IDamageable, public engine::ICollisionHandler {
    ENGINE_TYPE(Ball, engine::Component, IDamageable, engine::ICollisionHandler)

public:
    // Seconds the hit clock counts up to; hits land only once it is above kHitWindow.
    static constexpr float kTimerMax = 0.2f;
    static constexpr float kHitWindow = 0.15f;
    // Game seconds a ball may fly without touching the platform or a figure before it is stranded.
    static constexpr double kStrandedSeconds = 20;
    // Game seconds a ball may stay in play without touching a figure (kept up by the platform) before it is
    // stranded too.
    static constexpr double kIdleSeconds = 120;

    // --- authored / set by the spawner -------------------------------------------------------------------
    int damageWeapon = 0;
    float minBallPos = -60;

    static void DescribeFields(engine::FieldTable<Ball>& f);

    // --- run time -----------------------------------------------------------------------------------------
    engine::Handle<engine::Rigidbody> rootBody;
    engine::Vec3 collisionNormal;
    float impulsePower = -1;
    bool blockingWallBounds = false;
    engine::Vec3 lastFrameVelocity;
    float timer = 0;
    bool locker = false;
    engine::Quat originRotation;
    float angle = 0;
    bool startRotation = false;

    // IDamageable
    float Damage() const override { return 0; }
    void ApplyDamage(int) override {}
    engine::SceneObject& ThisSceneObject() override { return GetObject(); }
    engine::Transform& ThisTransform() override { return GetTransform(); }
    float LastDecalSpawnTime() const override { return _lastDecalSpawnTime; }
    void SetLastDecalSpawnTime(float t) override { _lastDecalSpawnTime = t; }
    float LastEmojiSpawnTime() const override { return _lastEmojiSpawnTime; }
    void SetLastEmojiSpawnTime(float t) override { _lastEmojiSpawnTime = t; }

    void SetCollisionNormal(engine::Vec3 normal) { collisionNormal = normal; }
    rx::SubscriptionBag& LifetimeDisposables() { return _lifetimeDisposables; }

    void CollisionWithPlatform(const engine::Collision& collision);
    void BounceVelocity(const engine::Collision& collision, float speed);
    void StopVelocity(const engine::Collision& collision);
    // A moving body that is not a ball (a press jaw, a mover, a rotator, a swinging flipper): the bounce
    // takes the surface's velocity at the contact into account, capped at the larger of the ball's speed
    // and the platform's centre bounce.
    void BounceOffMovingSurface(const engine::Collision& collision);
    // Runs once per frame from the fall watch.
    void CheckYPosition();
    // True once the ball was stranded in this life (it no longer collides).
    bool Stranded() const { return _stranded; }

    // Engine handlers.
    void Start() override;
    void OnEnabled() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override { CollisionWithPlatform(collision); }

private:
    rx::Task<> Setup();
    engine::Routine HitReaction(engine::Handle<engine::SceneObject> hit,
                                engine::Handle<HumanRagdoll> ragdoll);

    // The layers a contact is told apart by, looked up by name when the ball is set up (-1: no such layer).
    struct ContactLayers {
        int platform = -1;
        int enemy = -1;
        int minion = -1;
        int downStick = -1;
    };

    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CGame> _game;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CConfig> _config;
    ContactLayers _layers;
    rx::SubscriptionBag _lifetimeDisposables;
    bool _fallWatchStarted = false;
    float _xVectorFromPlatformSide = 0;
    float _xVectorFromPlatformCenter = 0;
    float _speedBounce = 0;
    float _lastDecalSpawnTime = 0;
    float _lastEmojiSpawnTime = 0;
    double _lastPlayTime = 0;    // game time of the last platform or figure contact (or of the enable)
    double _lastFigureTime = 0;  // game time of the last figure contact (or of the enable)
    bool _stranded = false;
};

}  // namespace Orvel::Wobblecrash::Components
