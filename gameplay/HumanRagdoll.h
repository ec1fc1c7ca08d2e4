#pragma once
// An enemy or minion: a tree of physics bodies (bones) with meshes, a health value and a health bar. Each
// applied hit (at most one per `vibroTimeDelay`) lowers the health, refreshes the bar and vibrates; every
// hit, applied or not, adds its damage to CGame::CurrentReward. At zero health a ragdoll lent by "SpawnPool"
// bursts into the tinted `CollideFx`, returns to the pool, pays `rewards` into the level's bonus and, once
// per life, schedules the two-second win check. Enemies sit on the layer "Enemy", minions on "Minion" (the
// object and every bone).
//
// Decisions:
// - The ragdoll's position (death burst, Color queries aside) is its root bone's physics position: the root
//   object is placed by the spawner and never moves, while the bones fly about.
// - `humanMassCoef` must be positive: a coefficient of 0 or less would make every bone massless (a static
//   body in the physics engine), so it is refused with an error and the authored masses are kept.
// - Bone masses are scaled once per instance, as soon as the configuration is known (at Start when it is).
// - Restart keeps the random fall pose (the root bone turned by three random angles about the hips), but a
//   pose must not start inside the ledge under the spawn point: turned about the hips, a head-down figure
//   reaches further below them than its feet do, so a figure spawned at the authored height above its net
//   (or one a pool brings back crumpled) started with limbs through the net, and the net's contacts then
//   pushed them out underneath: the figure hung through its ledge. After the turn the whole figure is
//   lifted so that no bone reaches lower below the spawn point than the feet of the upright figure do
//   (measured once, from the authored pose, at the first restart).
// - A figure out of play is knocked out (a game rule of this system that keeps every level finite): a figure
//   knocked off its net comes to rest on the arena's ragdoll catch, under the platform, where only a ball
//   let through past the platform could reach it, and a player who keeps the balls in play would be left in
//   a level that can neither be won nor lost. So a living figure lent by "SpawnPool" whose hips stay below
//   `outOfPlayHeight` (under the platform's line, above the catch) for kOutOfPlaySeconds dies as if its
//   health had run out: the burst, the enemy count, the reward and the win check. No hit is dealt, so the
//   damage tally does not change; the level's EnemyDamage counts the health it had left.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/IDamageable.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace Orvel::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
class CData;
}  // namespace Orvel::HyperCasualTemplate::Managers
namespace Tarnwick::Common::Modules::Vibrations {
class CVibrationsManager;
}
namespace engine {
class ObjectPool;
}
class CDamagePopupInfo;

namespace Orvel::Wobblecrash::Components {

class HPBar;

class HumanRagdoll final : public engine::Component, public IDamageable {
    ENGINE_TYPE(HumanRagdoll, engine::Component, IDamageable)

public:
    using MaterialRef = engine::AssetRef<engine::render::Material>;

    // Seconds between a death and the win check it schedules.
    static constexpr double kWinCheckDelay = 2.0;
    static constexpr double kDamageFlashSeconds = 0.1;
    // Game seconds a figure's hips must stay below `outOfPlayHeight` before it is knocked out.
    static constexpr double kOutOfPlaySeconds = 2.0;

    // --- authored
    // -------------------------------------------------------------------------------------------
    engine::Handle<engine::Rigidbody> rootBody;
    std::vector<engine::Handle<engine::Rigidbody>> bones;
    engine::Handle<engine::render::MeshRenderer> meshRenderer;
    std::vector<engine::Handle<engine::render::MeshRenderer>> meshRenderers;
    std::vector<MaterialRef> materials;
    bool isFake = false;
    int materialNum = 0;
    MaterialRef baseMaterial;
    MaterialRef damageMaterial;
    // World height under which the figure is out of play (content/LEVELS.md: the platform's line is at
    // y ≈ −34, the ragdoll catch at y −42, where a lying figure's hips rest at about −40.7).
    float outOfPlayHeight = -38;

    static void DescribeFields(engine::FieldTable<HumanRagdoll>& f);

    // --- set by the spawner
    // ---------------------------------------------------------------------------------
    int health = 0;
    int rewards = 0;
    bool locker = false;

    // IDamageable
    float Damage() const override { return _damage; }
    void ApplyDamage(int damage) override;
    engine::SceneObject& ThisSceneObject() override { return GetObject(); }
    engine::Transform& ThisTransform() override { return GetTransform(); }
    float LastDecalSpawnTime() const override { return _lastDecalSpawnTime; }
    void SetLastDecalSpawnTime(float t) override { _lastDecalSpawnTime = t; }
    float LastEmojiSpawnTime() const override { return _lastEmojiSpawnTime; }
    void SetLastEmojiSpawnTime(float t) override { _lastEmojiSpawnTime = t; }

    // Puts the ragdoll back together at `position`, in a random pose.
    void Restart(engine::Vec3 position);
    // Flashes the damage material over every mesh for 0.1 s (only while active).
    void DamageColor();
    // The explosion colour (alpha 1); setting it writes "_Color2" (or "_EmissionColor") of the main mesh.
    engine::Color GetColor();
    void SetColor(engine::Color color);
    // Where the ragdoll is: its root bone's physics position (its own position without one).
    engine::Vec3 BodyPosition() const;

    const std::vector<engine::Handle<engine::Rigidbody>>& Bones() const { return bones; }
    engine::Rigidbody* RootBody() const { return rootBody.Get(); }
    void SetRootBody(engine::Rigidbody* body) { rootBody = engine::Handle<engine::Rigidbody>(body); }

    void SetTag(const std::string& tag);
    void ChangeRagdollLayer(const std::string& layerName);
    std::string SetMaterial(const std::vector<std::string>& takenMaterials);

    float LastVibroTime() const { return _lastVibroTime; }

    // Engine handlers.
    void Start() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void FixedUpdate() override;

    // The lowest world height of the bones' colliders, from their transforms.
    float LowestBonePoint() const;

private:
    rx::Task<> Setup();
    void ScaleMasses();
    void CheckDead();
    void KnockOut();
    // Adds an applied hit (or what a knock-out took) to the level's EnemyDamage, when this is an enemy.
    void CountEnemyDamage(int taken);
    void SpawnDieFX();
    void Die();
    engine::Routine DamageColorRoutine();

    engine::Handle<HPBar> _hpBar;
    float _damage = 0;
    float _lastDecalSpawnTime = 0;
    float _lastEmojiSpawnTime = 0;
    float _lastVibroTime = 0;
    double _outOfPlaySince = -1;  // game time the hips went below outOfPlayHeight (<0: above it)
    float _uprightDepth = -1;  // how far the authored upright pose reaches below its position (<0: unknown)
    bool _massesScaled = false;
    bool _started = false;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CConfig> _config;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CGame> _game;
    std::shared_ptr<Tarnwick::Common::Modules::Vibrations::CVibrationsManager> _vibro;
    engine::Handle<engine::ObjectPool> _spawnPool;
    std::shared_ptr<CDamagePopupInfo> _damagePopup;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CData> _data;
    rx::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Orvel::Wobblecrash::Components
