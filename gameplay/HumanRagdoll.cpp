/*
 * Runs a ragdoll's life from its enabling, through hits, to its return to the pool. Setup fetches
 * the shared services one after another, and each pointer stays empty until its step has
 * completed. ApplyDamage and the height check in FixedUpdate both end in CheckDead, which lets
 * only a figure still lent by the pool go on to the burst and to Die. That lent state, not the
 * health, keeps one death from being handled twice.
 */
#include "gameplay/HumanRagdoll.h"

#include <algorithm>
#include <cmath>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/SaturatingSum.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Pools.h"
#include "gameplay/GameFeel.h"
#include "gameplay/HPBar.h"
#include "gameplay/MDamagePopupInfo.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MGame.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "reactive/Awaitables.h"
#include "reactive/Sources.h"

namespace Orvel::Wobblecrash::Components {

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;
using Orvel::HyperCasualTemplate::Managers::CData;
using Orvel::HyperCasualTemplate::Managers::CGame;
using Tarnwick::Common::Modules::Modules;
using Tarnwick::Common::Modules::Vibrations::CVibrationsManager;

void HumanRagdoll::DescribeFields(engine::FieldTable<HumanRagdoll>& f) {
    f.Field("rootBody", &HumanRagdoll::rootBody)
        .Field("bones", &HumanRagdoll::bones)
        .Field("meshRenderer", &HumanRagdoll::meshRenderer)
        .Field("meshRenderers", &HumanRagdoll::meshRenderers)
        .Field("materials", &HumanRagdoll::materials)
        .Field("isFake", &HumanRagdoll::isFake)
        .Field("materialNum", &HumanRagdoll::materialNum)
        .Field("baseMaterial", &HumanRagdoll::baseMaterial)
        .Field("damageMaterial", &HumanRagdoll::damageMaterial)
        .Field("outOfPlayHeight", &HumanRagdoll::outOfPlayHeight);
}

void HumanRagdoll::Start() {
    _started = true;
    ScaleMasses();
}

// Called from both Start and Setup because either may come first; the later one finds both
// conditions met and does the work. The flag matters since the product is written back: with a
// coefficient of 1.5 a mass of 2 becomes 3, and a second pass would make it 4.5.
void HumanRagdoll::ScaleMasses() {
    if (_massesScaled || !_started || !_config)
        return;
    // Set before the coefficient is checked, so a refused value is logged once per instance and
    // not tried again.
    _massesScaled = true;
    const float coef = _config->Core().humanMassCoef;
    // Written as a negated comparison so that NaN is refused too.
    if (!(coef > 0)) {
        Orvel::Utils::OrvelLog::LogError("[HumanRagdoll] CoreConfig.humanMassCoef must be above 0, got " +
                                             std::to_string(coef) + "; the authored bone masses are kept",
                                         this);
        return;
    }
    for (const auto& bone : bones) {
        if (engine::Rigidbody* body = bone.Get())
            body->SetMass(body->mass * coef);
    }
}

void HumanRagdoll::OnEnabled() {
    locker = false;
    _outOfPlaySince = -1;
    Setup().BindTo(Lifetime()).Forget("HumanRagdoll.OnEnable");
}

void HumanRagdoll::OnDisabled() {
    _lifetimeDisposables.Clear();
}

// The order of the steps matters. The pool handle is filled only after the await for the
// configuration, and CheckDead stops without a pool, so SpawnDieFX can read _config without a
// check of its own. Moving the pool line to the top would break that.
rx::Task<> HumanRagdoll::Setup() {
    _config = co_await AwaitContract<CConfig>(App::Common());
    ScaleMasses();
    _game = co_await AwaitContract<CGame>(App::Common());
    _vibro = co_await AwaitContract<CVibrationsManager>(Modules::All());
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));
    _damagePopup = co_await AwaitContract<CDamagePopupInfo>(App::Common());
    _hpBar = engine::Handle<HPBar>(GetObject().GetComponentInChildren<HPBar>(true));
    _data = co_await AwaitContract<CData>(App::Common());
}

// Resets the pose, the motion and the fall timer, but not health or rewards, which the spawner
// sets. The locker is cleared by OnEnabled.
void HumanRagdoll::Restart(engine::Vec3 position) {
    _damage = 0;
    _outOfPlaySince = -1;
    GetTransform().SetPosition(position);
    engine::Rigidbody* root = rootBody.Get();
    if (root)
        root->GetObject().SetActive(false);
    for (const auto& bone : bones) {
        if (engine::Rigidbody* body = bone.Get()) {
            body->SetVelocity({});
            body->SetAngularVelocity({});
            body->SetKinematic(false);
            body->SetDetectCollisions(true);
        }
    }
    if (root) {
        root->GetObject().SetActive(true);
        // Has to run before the random turn below, and only on the first restart, while the bones
        // still stand as authored. A measured depth of 0 counts as known, because only a negative
        // value means unknown.
        if (_uprightDepth < 0)
            _uprightDepth = std::max(0.f, position.y - LowestBonePoint());
        auto& random = GetRuntime().Random();
        const float x = random.Range(0.f, 360.f);
        const float y = random.Range(0.f, 360.f);
        const float z = random.Range(0.f, 360.f);
        root->GetTransform().SetLocalEulerAngles({x, y, z});
        const float reach = position.y - LowestBonePoint();
        // Example: spawned at y 10 with an upright depth of 3, a pose whose lowest point is 5.5
        // has a reach of 4.5, so the figure rises by 1.5 and its lowest point is back at 7. A pose
        // that reaches less far is not lowered.
        if (reach > _uprightDepth)
            GetTransform().SetPosition({position.x, position.y + (reach - _uprightDepth), position.z});
    }
}

float HumanRagdoll::LowestBonePoint() const {
    // Starting from the figure's own height means the result is never above it, even with no
    // bones.
    float lowest = GetTransform().Position().y;
    for (const auto& bone : bones) {
        const engine::Rigidbody* body = bone.Get();
        if (!body)
            continue;
        const engine::Transform& t = body->GetTransform();
        const engine::Vec3 s = t.LossyScale();
        // The radius is scaled by the largest axis, so under uneven scaling the estimate errs
        // towards too low, and Restart then lifts a little more rather than too little.
        const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        if (const auto* capsule = body->GetObject().GetComponent<engine::CapsuleCollider>()) {
            engine::Vec3 axis{0, 0, 0};
            // Distance from the centre to the middle of each end cap: height 2 and radius 0.5 give
            // 0.5. A capsule no taller than its two caps gives 0 and is measured as a sphere.
            const float half = std::max(0.f, capsule->height / 2 - capsule->radius);
            (capsule->direction == engine::Axis::X   ? axis.x
             : capsule->direction == engine::Axis::Y ? axis.y
                                                     : axis.z) = half;
            const float a = t.TransformPoint(capsule->center + axis).y;
            const float b = t.TransformPoint(capsule->center - axis).y;
            lowest = std::min(lowest, std::min(a, b) - capsule->radius * scale);
        } else if (const auto* sphere = body->GetObject().GetComponent<engine::SphereCollider>()) {
            lowest = std::min(lowest, t.TransformPoint(sphere->center).y - sphere->radius * scale);
        } else if (const auto* box = body->GetObject().GetComponent<engine::BoxCollider>()) {
            // The three bits of the index choose the signs of x, y and z: corner 5 (binary 101) is
            // +x, -y, +z. All eight are tried because a turned box can have any of them lowest.
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vec3 half{box->size.x / 2 * ((corner & 1) ? 1.f : -1.f),
                                        box->size.y / 2 * ((corner & 2) ? 1.f : -1.f),
                                        box->size.z / 2 * ((corner & 4) ? 1.f : -1.f)};
                lowest = std::min(lowest, t.TransformPoint(box->center + half).y);
            }
        } else {
            lowest = std::min(lowest, t.Position().y);
        }
    }
    return lowest;
}

void HumanRagdoll::ApplyDamage(int damage) {
    const float now = static_cast<float>(GetRuntime().Time().GameTime());
    const float delay = _config ? _config->Core().vibroTimeDelay : 0.f;
    // Until the configuration arrives the delay is 0, yet two hits at the same game time still
    // count as one because the comparison is strict.
    if (now - _lastVibroTime > delay) {
        if (health > 0)
            CountEnemyDamage(std::min(damage, health));
        health -= damage;
        if (HPBar* bar = _hpBar.Get()) {
            bar->ChangeHealthBar();
            // With a starting health of 40, hits of 10 or more shake the camera. A killing hit is
            // left out because CheckDead gives it the stronger shake.
            if (health > 0 && static_cast<float>(damage) >= Feel::kHeavyHitShare * bar->healthOnStart)
                Feel::ShakeMainCamera(GetRuntime(), Feel::kHeavyHitShake);
        }
        if (_vibro)
            _vibro->PlayVibration.Execute(1);
        _lastVibroTime = now;
    }
    std::shared_ptr<CGame> game = _game;
    // Runs outside the delay gate, so a figure already at zero health that had no pool to return
    // to earlier can still be retired by a later hit.
    CheckDead();
    if (game)
        game->CurrentReward.Set(Tarnwick::Common::Misc::Utils::SaturatingAdd(
            game->CurrentReward.Value(), damage, "[HumanRagdoll] CurrentReward"));
}

void HumanRagdoll::FixedUpdate() {
    if (health <= 0 || !rootBody.Get()) {
        _outOfPlaySince = -1;
        return;
    }
    // Each return above the limit clears the stamp, so the time below it has to be unbroken. A
    // height exactly at the limit counts as in play.
    if (!(BodyPosition().y < outOfPlayHeight)) {
        _outOfPlaySince = -1;
        return;
    }
    const double now = GetRuntime().Time().GameTime();
    // A figure first seen below the limit at 10.0 is knocked out from 12.0 on. The stamp is kept
    // if KnockOut refuses, so the attempt repeats on the following steps.
    if (_outOfPlaySince < 0)
        _outOfPlaySince = now;
    else if (now - _outOfPlaySince >= kOutOfPlaySeconds)
        KnockOut();
}

void HumanRagdoll::KnockOut() {
    engine::ObjectPool* pool = _spawnPool.Get();
    if (health <= 0 || !pool || !pool->IsSpawned(GetObject()))
        return;
    // Must come before the health is zeroed, since the remaining health is the amount counted.
    CountEnemyDamage(health);
    health = 0;
    if (HPBar* bar = _hpBar.Get())
        bar->ChangeHealthBar();
    CheckDead();
}

void HumanRagdoll::CountEnemyDamage(int taken) {
    if (taken <= 0 || !_game || GetObject().Layer() != GetRuntime().Layers().Find("Enemy"))
        return;
    if (CGame::LevelInfo* level = _game->Level())
        level->EnemyDamage.Set(Tarnwick::Common::Misc::Utils::SaturatingAdd(level->EnemyDamage.Value(), taken,
                                                                            "[HumanRagdoll] EnemyDamage"));
}

// The enemy count drops before Die schedules the win check, and the burst is spawned before Die,
// while the figure still has its place and colour. After Die has despawned it, IsSpawned turns
// further calls away, so the count falls once per life.
void HumanRagdoll::CheckDead() {
    if (health > 0)
        return;
    engine::ObjectPool* pool = _spawnPool.Get();
    if (!pool || !pool->IsSpawned(GetObject()))
        return;
    const int enemyLayer = GetRuntime().Layers().Find("Enemy");
    if (GetObject().Layer() == enemyLayer && _game) {
        if (CGame::LevelInfo* level = _game->Level())
            level->countEnemies -= 1;
    }
    Feel::PlayContactSound(Orvel::HyperCasualTemplate::Managers::SoundType::FigureKill);
    Feel::ShakeMainCamera(GetRuntime(), Feel::kKillShake);
    SpawnDieFX();
    Die();
}

void HumanRagdoll::SpawnDieFX() {
    engine::ObjectPool* pool = _spawnPool.Get();
    const auto& fx = _config->Core().CollideFx;
    if (!pool || !fx)
        return;
    engine::Handle<engine::SceneObject> effect = pool->Spawn(*fx, BodyPosition(), engine::Quat::Identity());
    engine::SceneObject* object = effect.Get();
    if (!object)
        return;
    const float size = static_cast<float>(_config->Core().sizeEnemyDeathFx);
    object->GetTransform().SetLocalScale({size, size, size});
    const engine::Color color = GetColor();
    for (auto* particles : object->GetComponentsInChildren<engine::fx::ParticleSystem>(true))
        particles->SetStartColor(color);
}

engine::Color HumanRagdoll::GetColor() {
    // White is the answer when there is neither a configured colour to use nor a mesh with a
    // material.
    engine::Color c{1, 1, 1, 1};
    if (_config && _config->Core().currentRagdoll == 1) {
        c = _config->Core().SkinnedRagdollExplosionColor;
    } else if (engine::render::MeshRenderer* mesh = meshRenderer.Get(); mesh && mesh->MaterialCount() > 0) {
        const engine::render::Material& own = mesh->GetMaterial();
        c = own.HasProperty("_Color2") ? own.GetColor("_Color2") : own.GetColor("_EmissionColor");
    }
    c.a = 1;
    return c;
}

void HumanRagdoll::SetColor(engine::Color color) {
    engine::render::MeshRenderer* mesh = meshRenderer.Get();
    if (!mesh || mesh->MaterialCount() == 0)
        return;
    engine::render::Material& own = mesh->GetMaterial();
    // Picks the property by the same test as GetColor, so a colour set here is the one read back
    // from the material.
    own.SetColor(own.HasProperty("_Color2") ? "_Color2" : "_EmissionColor", color);
}

engine::Vec3 HumanRagdoll::BodyPosition() const {
    if (engine::Rigidbody* root = rootBody.Get())
        return root->Position();
    return GetTransform().Position();
}

void HumanRagdoll::Die() {
    StopAllRoutines();
    _lifetimeDisposables.Clear();
    // The timer captures this copy and not the ragdoll, which may be back in play for another life
    // by the time it fires.
    std::shared_ptr<CGame> game = _game;
    if (engine::ObjectPool* pool = _spawnPool.Get()) {
        GetObject().SetParent(&pool->GetObject());
        pool->Despawn(GetObject());
    }
    if (!locker && game) {
        // Not tied to the ragdoll or the level: it runs out even after the level has ended.
        rx::Timer(kWinCheckDelay).Subscribe([game](rx::Unit) {
            // The level is looked up when the timer fires, so the check sees enemies that died
            // during the wait.
            CGame::LevelInfo* level = game->Level();
            if (level && level->countEnemies <= 0)
                game->OnLevelCompleted.Execute(true);
        });
        locker = true;
    }
    if (game) {
        // Paid whatever the layer, so a minion's rewards value counts as well.
        if (CGame::LevelInfo* level = game->Level())
            level->bonusRewards = Tarnwick::Common::Misc::Utils::SaturatingAdd(level->bonusRewards, rewards,
                                                                               "[HumanRagdoll] bonusRewards");
    }
}

void HumanRagdoll::DamageColor() {
    if (!GetObject().ActiveInHierarchy() || !IsActiveAndEnabled())
        return;
    StartRoutine(DamageColorRoutine());
}

engine::Routine HumanRagdoll::DamageColorRoutine() {
    // Held in locals across the wait, so the step that restores the meshes uses the same base
    // material even if the field changes meanwhile.
    const auto base = baseMaterial.Shared();
    const auto overlay = damageMaterial.Shared();
    if (!base || !overlay)
        co_return;
    for (const auto& renderer : meshRenderers) {
        if (auto* r = renderer.Get())
            r->SetSharedMaterials({base, overlay});
    }
    co_await engine::WaitSeconds{kDamageFlashSeconds};
    for (const auto& renderer : meshRenderers) {
        if (auto* r = renderer.Get())
            r->SetSharedMaterials({base});
    }
}

void HumanRagdoll::SetTag(const std::string& tag) {
    GetObject().SetTag(tag);
    if (engine::Rigidbody* root = rootBody.Get())
        root->GetObject().SetTag(tag);
    for (const auto& bone : bones) {
        if (engine::Rigidbody* body = bone.Get())
            body->GetObject().SetTag(tag);
    }
}

// Sets the bones only. The enemy checks read the layer of the figure's own object, which has to be
// set separately. An unknown name throws before any bone is changed.
void HumanRagdoll::ChangeRagdollLayer(const std::string& layerName) {
    const int layer = GetRuntime().Layers().Find(layerName);
    if (layer < 0)
        throw std::invalid_argument("[HumanRagdoll] no layer is named \"" + layerName + "\"");
    for (const auto& bone : bones) {
        if (engine::Rigidbody* body = bone.Get())
            body->GetObject().SetLayer(layer);
    }
}

// The returned name is in the form that takenMaterials is compared with, so a caller can add it to
// that list before dressing the next figure.
std::string HumanRagdoll::SetMaterial(const std::vector<std::string>& takenMaterials) {
    if (materials.empty())
        throw std::out_of_range("[HumanRagdoll] SetMaterial: the candidate material list is empty");
    std::vector<const MaterialRef*> candidates;
    for (const auto& m : materials) {
        if (m && std::find(takenMaterials.begin(), takenMaterials.end(), m->Name()) == takenMaterials.end())
            candidates.push_back(&m);
    }
    // materialNum indexes the free materials, not the authored list: with A, B, C, D authored, B
    // taken and materialNum 1, the choice is C. An index out of range falls back to the first free
    // one, and with none free to the first authored entry.
    const MaterialRef& chosen =
        (materialNum >= 0 && static_cast<std::size_t>(materialNum) < candidates.size())
            ? *candidates[static_cast<std::size_t>(materialNum)]
            : (candidates.empty() ? materials.front() : *candidates.front());
    if (engine::render::MeshRenderer* mesh = meshRenderer.Get())
        mesh->SetSharedMaterial(chosen.Shared());
    return chosen ? chosen->Name() : std::string();
}

}  // namespace Orvel::Wobblecrash::Components
