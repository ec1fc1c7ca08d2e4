#pragma once
// Paint machinery on obstacles and ragdoll bones. `ObstacleDecalCollider` sits on an obstacle;
// `PlayerDecalCollider` on a ragdoll's bone. Their collision handlers do nothing in this game, so the
// placement operations below are present but idle: `SpawnDecal` lays a `PaintDecal` where a collision
// touched, `SpawnScreenDrops` bursts coloured drops over the screen. `canSpawnDecal` is raised by a damage
// collider on each accepted hit and `stopSpawn` when a level completes; nothing reads either yet.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/FieldTable.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

class IDamageable;

namespace engine {
class Collider;
class ObjectPool;
}  // namespace engine
namespace Orvel::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
}  // namespace Orvel::HyperCasualTemplate::Managers
namespace Orvel::Wobblecrash::Components {
class HumanRagdoll;
class PaintDecal;
}  // namespace Orvel::Wobblecrash::Components

class ObstacleDecalCollider : public engine::Component, public engine::ICollisionHandler {
    ENGINE_TYPE(ObstacleDecalCollider, engine::Component, engine::ICollisionHandler)

public:
    bool stopSpawn = false;
    bool canSpawnDecal = false;

    static void DescribeFields(engine::FieldTable<ObstacleDecalCollider>&) {}

    void OnEnabled() override;
    void OnDestroyed() override;
    // Does nothing (the spawning stays idle).
    void OnCollisionEnter(const engine::Collision&) override {}

    // A decal at the collision's first contact, turned so its up axis is the contact normal, scaled
    // uniformly between `minRagdollDecalScale` and `maxRagdollDecalScale`, under the shape that was hit.
    // Null without a contact, a pool, a configured template or a PaintDecal on it.
    Orvel::Wobblecrash::Components::PaintDecal* SpawnDecal(const engine::Collision& collision);

protected:
    // The level's ball with `other`'s tag (the damage collider's rule), or null.
    IDamageable* CheckVictim(engine::Collider& other) const;

    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CGame> _cGame;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CConfig> _config;
    engine::Handle<engine::ObjectPool> _spawnPool;
    rx::SubscriptionBag _lifetimeDisposables;

private:
    rx::Task<> Setup();
};

class PlayerDecalCollider final : public ObstacleDecalCollider {
    ENGINE_TYPE(PlayerDecalCollider, ObstacleDecalCollider)

public:
    float timeBetweenSpawnDecal = 1;

    static void DescribeFields(engine::FieldTable<PlayerDecalCollider>& f);

    Orvel::Wobblecrash::Components::HumanRagdoll* Owner() const { return _owner.Get(); }
    engine::Rigidbody* Body() const { return _body.Get(); }

    void Start() override;
    void OnCollisionEnter(const engine::Collision&) override {}

    // Spawns the configured drops on the overlay canvas, lays them out in `color` and returns them to
    // the pool 2.3 s later if they are still lent out.
    rx::Task<> SpawnScreenDrops(engine::Color color);

private:
    engine::Handle<Orvel::Wobblecrash::Components::HumanRagdoll> _owner;
    engine::Handle<engine::Rigidbody> _body;
};
