/*
 * Runs a ball's life from enable to loss. OnEnabled resets the per-life state and starts Setup,
 * which awaits the config and game managers, caches what contacts need and brings the body to
 * rest; contacts before the config arrives are ignored. FixedUpdate keeps the velocity from before
 * a contact for the bounces that reflect it, CollisionWithPlatform picks a response by layer, and
 * Update advances the clock that spaces out hits. CheckYPosition reads the contact times the
 * collisions record to strand a ball, and counts the ball as lost once it has fallen.
 */
#include "gameplay/Ball.h"

#include <algorithm>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "gameplay/GameFeel.h"
#include "gameplay/HumanRagdoll.h"
#include "managers/MConfig.h"
#include "managers/MGame.h"
#include "reactive/Awaitables.h"
#include "reactive/Sources.h"

namespace Orvel::Wobblecrash::Components {

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;
using Orvel::HyperCasualTemplate::Managers::CGame;
using Orvel::HyperCasualTemplate::Managers::SoundType;

void Ball::DescribeFields(engine::FieldTable<Ball>& f) {
    f.Field("damageWeapon", &Ball::damageWeapon).Field("minBallPos", &Ball::minBallPos);
}

void Ball::Start() {
    originRotation = GetTransform().Rotation();
    _lifetimeDisposables.Add(rx::Timer(2.0).Subscribe([this](rx::Unit) { startRotation = true; }));
}

void Ball::OnEnabled() {
    locker = false;
    _lastPlayTime = GetRuntime().Time().GameTime();
    _lastFigureTime = _lastPlayTime;
    if (_stranded) {
        _stranded = false;
        if (auto* body = GetObject().GetComponent<engine::Rigidbody>())
            body->SetDetectCollisions(true);
    }
    Setup().BindTo(Lifetime()).Forget("Ball.OnEnable");
}

rx::Task<> Ball::Setup() {
    const engine::LayerTable& layers = GetRuntime().Layers();
    _layers = {layers.Find("Platform"), layers.Find("Enemy"), layers.Find("Minion"),
               layers.Find("DownStick")};
    _config = co_await AwaitContract<CConfig>(App::Common());
    _game = co_await AwaitContract<CGame>(App::Common());
    // Started after both awaits, so _game is assigned before CheckYPosition first reads it.
    if (!_fallWatchStarted) {
        _fallWatchStarted = true;
        _lifetimeDisposables.Add(rx::EveryFrame().Subscribe([this](std::int64_t) { CheckYPosition(); }));
    }
    rootBody = engine::Handle<engine::Rigidbody>(GetObject().GetComponent<engine::Rigidbody>());
    const auto& core = _config->Core();
    _xVectorFromPlatformSide = core.xVectorFromPlatformSide;
    _xVectorFromPlatformCenter = core.xVectorFromPlatformCenter;
    _speedBounce = core.speedBounce;
    if (engine::Rigidbody* body = rootBody.Get()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->Sleep();
    }
}

void Ball::Update() {
    // Counting stops at the first value of kTimerMax or more, which already passes the kHitWindow
    // test.
    if (timer < kTimerMax)
        timer += static_cast<float>(GetRuntime().Time().DeltaTime());
}

void Ball::FixedUpdate() {
    if (engine::Rigidbody* body = rootBody.Get())
        lastFrameVelocity = body->Velocity();
    angle += 1;
    // Computed from originRotation each step, not multiplied onto the current rotation, so no
    // error builds up: at angle 100 the turn is 200 about z.
    if (startRotation)
        GetTransform().SetRotation(originRotation * engine::Quat::AngleAxis(2 * angle, {0, 0, 1}));
}

void Ball::CollisionWithPlatform(const engine::Collision& collision) {
    if (!_config || !collision.object)
        return;
    const int layer = collision.object->Layer();
    engine::Rigidbody* body = rootBody.Get();
    const float impulse = static_cast<float>(_config->Core().platformImpulsPower);
    if (layer == _layers.platform) {
        _lastPlayTime = GetRuntime().Time().GameTime();
        blockingWallBounds = false;
        if (collision.ContactCount() > 0)
            collisionNormal = collision.GetContact(0).normal.Normalized();
        const std::string_view part = collision.collider ? collision.collider->GetObject().Name() : "";
        engine::Vec3 direction;
        if (part == "Right")
            direction = {_xVectorFromPlatformSide, 1, 0};
        else if (part == "Left")
            direction = {-_xVectorFromPlatformSide, 1, 0};
        else if (part == "Center")
            direction = {GetRuntime().Random().Range(-_xVectorFromPlatformCenter, _xVectorFromPlatformCenter),
                         1.3f, 0};
        else
            return;
        // The direction is not normalized: a centre hit always rises at 1.3 times the impulse, a
        // side hit at 1 times plus its sideways part.
        if (body)
            body->SetVelocity(direction * impulse);
        Feel::PlayContactSound(SoundType::PlatformBounce);
    } else if (layer == _layers.enemy || layer == _layers.minion) {
        _lastPlayTime = GetRuntime().Time().GameTime();
        _lastFigureTime = _lastPlayTime;
        // The contact times above are refreshed even for a hit inside the window, so a ball
        // rattling against a figure does not count as idle. Such a hit changes neither velocity
        // nor health.
        if (!(timer > kHitWindow))
            return;
        BounceVelocity(collision, _speedBounce);
        timer = 0;
        // The contact may be with a child of the figure, so the ragdoll is looked up through the
        // parents. Without one the ball has still bounced, but nothing is damaged.
        auto* ragdoll = collision.object->GetComponentInParent<HumanRagdoll>(true);
        if (!ragdoll)
            return;
        // Handles, not pointers: the reaction resumes half a second later, when either object may
        // be gone.
        engine::Handle<engine::SceneObject> hit(collision.object);
        engine::Handle<HumanRagdoll> target(ragdoll);
        Feel::PlayContactSound(SoundType::FigureHit);
        ragdoll->ApplyDamage(damageWeapon);
        if (IsActiveAndEnabled())
            StartRoutine(HitReaction(hit, target));
    } else if (layer == _layers.downStick) {
        const float r = GetRuntime().Random().Range(-_xVectorFromPlatformCenter, _xVectorFromPlatformCenter);
        if (body)
            body->SetVelocity(engine::Vec3{r, 1, 0} * impulse);
        Feel::PlayContactSound(SoundType::PlatformBounce);
    } else if (collision.rigidbody && !collision.rigidbody->GetObject().GetComponent<Ball>() &&
               collision.ContactCount() > 0) {
        // Needs a contact point and a rigid body, which the condition above ensures. Contacts
        // between two balls take the static reflection below instead.
        BounceOffMovingSurface(collision);
        Feel::PlayContactSound(SoundType::WallBounce);
    } else {
        BounceVelocity(collision, lastFrameVelocity.Length());
        Feel::PlayContactSound(SoundType::WallBounce);
    }
}

void Ball::BounceOffMovingSurface(const engine::Collision& collision) {
    const engine::Vec3 surface = collision.rigidbody->PointVelocity(collision.GetContact(0).point);
    // Also refreshes collisionNormal, which the reflection below reads.
    StopVelocity(collision);
    // An elastic bounce in the surface's frame: the normal part of the ball's speed relative to the surface
    // turns round, the tangential part stays.
    const engine::Vec3 relative = lastFrameVelocity - surface;
    // Example: a ball falling at (0, -10, 0) meets a surface rising at (0, 5, 0) with normal (0,
    // 1, 0). The relative velocity is (0, -15, 0), reflected (0, 15, 0), and adding the surface
    // back gives (0, 20, 0). With an impulse power of 10 the cap is max(10, 13), so the ball
    // leaves at 13.
    engine::Vec3 out =
        relative - collisionNormal * (2 * engine::Vec3::Dot(relative, collisionNormal)) + surface;
    const float cap =
        std::max(lastFrameVelocity.Length(), 1.3f * static_cast<float>(_config->Core().platformImpulsPower));
    if (out.Length() > cap)
        out = out.Normalized() * cap;
    if (engine::Rigidbody* body = rootBody.Get())
        body->SetVelocity(out);
}

void Ball::StopVelocity(const engine::Collision& collision) {
    engine::Rigidbody* body = rootBody.Get();
    if (!body)
        return;
    if (collision.ContactCount() > 0)
        collisionNormal = collision.GetContact(0).normal.Normalized();
    body->SetVelocity({});
    body->SetAngularVelocity({});
    body->Sleep();
}

// Only the direction comes from the velocity before the contact; the caller sets the speed.
// Falling straight onto normal (0, 1, 0) gives the direction (0, 1, 0).
void Ball::BounceVelocity(const engine::Collision& collision, float speed) {
    StopVelocity(collision);
    const engine::Vec3 incoming = lastFrameVelocity.Normalized();
    const engine::Vec3 reflected =
        incoming - collisionNormal * (2 * engine::Vec3::Dot(incoming, collisionNormal));
    if (engine::Rigidbody* body = rootBody.Get())
        body->SetVelocity(reflected * speed);
}

engine::Routine Ball::HitReaction(engine::Handle<engine::SceneObject> hit,
                                  engine::Handle<HumanRagdoll> ragdoll) {
    engine::Handle<engine::anim::Animator> animator;
    if (engine::SceneObject* object = hit.Get())
        animator =
            engine::Handle<engine::anim::Animator>(object->GetComponentInChildren<engine::anim::Animator>());
    if (auto* a = animator.Get())
        a->SetBool("damage", true);
    if (HumanRagdoll* r = ragdoll.Get())
        r->DamageColor();
    co_await engine::WaitSeconds{0.5};
    if (auto* a = animator.Get())
        a->SetBool("damage", false);
}

void Ball::CheckYPosition() {
    const double now = GetRuntime().Time().GameTime();
    // Either clock is enough. With the last figure contact at 60 s and the last platform contact
    // at 175 s, the ball is stranded just after 180 s, although the platform was touched 5 s
    // before.
    if (!locker && !_stranded &&
        (now - _lastPlayTime > kStrandedSeconds || now - _lastFigureTime > kIdleSeconds)) {
        if (engine::Rigidbody* body = rootBody.Get()) {
            _stranded = true;
            body->SetDetectCollisions(false);
            // A sleeping body would not start to fall by itself.
            body->WakeUp();
        }
    }
    if (locker || !(GetTransform().LocalPosition().y < minBallPos))
        return;
    CGame::LevelInfo* level = _game ? _game->Level() : nullptr;
    // Returns before locker is set, so the loss is not dropped but tried again next frame until a
    // level exists.
    if (!level)
        return;
    level->countWeapons -= 1;
    // Going from 2 balls to 1 only counts down; going from 1 to 0 with an enemy left fails the
    // level.
    if (level->countWeapons <= 0 && level->countEnemies >= 1) {
        level->RemoveVictim(*this);
        // The callback holds the manager itself and does not reach through the ball.
        std::shared_ptr<CGame> game = _game;
        _lifetimeDisposables.Add(
            rx::Timer(0).Subscribe([game](rx::Unit) { game->OnLevelCompleted.Execute(false); }));
    }
    locker = true;
}

}  // namespace Orvel::Wobblecrash::Components
