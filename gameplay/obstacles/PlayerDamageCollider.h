#pragma once
// The trigger on an obstacle that hears the player's balls. A ball (a shape on the layer "Weapon" whose tag
// a ball of the level's `victims` carries) entering it plays the collision sound and, at most once per
// `timeBetweenDamage` and victim, makes the owning lit object react (`LightUpObject::LightUp`) and stamps
// the victim's pop-up clock. The collider deals no damage itself.
//
// Victims are the level's balls, looked up by the entering shape's tag: the first ball in `victims` with
// that tag, so two balls with one tag share one cool-down entry. Stay events do not look at layers: once a
// victim has entered, any shape with its tag that stays inside can stamp it; one on "Walls" stamps without
// lighting the owner.
//
// Decisions:
// - The per-victim maps are one small vector of entries (a victim's time and whether it is inside), grown
//   by one entry per distinct ball that ever entered; nothing is allocated per step. Victims are compared
//   by identity and never dereferenced from the map.
// - The enable step resolves its contracts once per enable; a trigger before it finished is ignored.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/reflect/FieldTable.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

class IDamageable;
class LightUpObject;
class ObstacleDecalCollider;
class CDamagePopupInfo;

namespace Orvel::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
class CSound;
}  // namespace Orvel::HyperCasualTemplate::Managers
namespace Tarnwick::Common::Modules::Input {
class CInput;
}

class PlayerDamageCollider : public engine::Component, public engine::ITriggerHandler {
    ENGINE_TYPE(PlayerDamageCollider, engine::Component, engine::ITriggerHandler)

public:
    // --- authored -----------------------------------------------------------------------------------------
    engine::Handle<LightUpObject> owner;
    float timeBetweenDamage = 1;
    int damage = 15;
    float impulsePower = -1;
    bool useDefaultDamage = false;
    bool scaleOnTap = true;

    static void DescribeFields(engine::FieldTable<PlayerDamageCollider>& f);

    // --- run time -----------------------------------------------------------------------------------------
    engine::Handle<ObstacleDecalCollider> decalCollider;
    engine::Vec3 collisionNormal;
    bool isScaling = false;
    bool isInited = false;

    // One victim's entry: `victimsDamageTimeDict` (the time of its last accepted hit, 0 = ready; `hasTime`
    // tells whether it has an entry at all) and `victimsTriggerStayDict` (inside the trigger).
    struct VictimEntry {
        IDamageable* victim = nullptr;
        float time = 0;
        bool hasTime = false;
        bool inside = false;
    };
    const std::vector<VictimEntry>& Victims() const { return _victims; }
    // The entry of `victim`, or null.
    VictimEntry* Entry(IDamageable* victim);
    const VictimEntry* Entry(IDamageable* victim) const;

    void OnEnabled() override;
    void OnDestroyed() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

protected:
    // The level's ball with `other`'s tag, or null (also before a level is published).
    IDamageable* CheckVictim(engine::Collider& other) const;
    VictimEntry& EntryFor(IDamageable* victim);
    float Now() const;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CSound> _sound;

private:
    rx::Task<> Setup();
    void TryApplyDamage(engine::Collider& other);

    std::vector<VictimEntry> _victims;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CGame> _game;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CConfig> _config;
    std::shared_ptr<CDamagePopupInfo> _damagePopup;
    std::shared_ptr<Tarnwick::Common::Modules::Input::CInput> _input;
    rx::SubscriptionBag _lifetimeDisposables;
};
