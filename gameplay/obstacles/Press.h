#pragma once
// A press: two jaws (kinematic bodies) that close on their destinations in `time1` and open back in
// `time2`, for ever, moved in the physics step so that what they meet is pushed at their real speed. Each
// jaw carries a `PressDamageCollider` trigger; a victim is squeezed only while it is inside both jaws'
// triggers at once, at most once per cool-down (the jaws' `timeBetweenDamage`).
//
// A squeeze applies `damage` to the victim, stamps it in both jaws and shows a hit pop-up in the victim's
// ragdoll colour at the press. The victims are the level's balls, which take no damage and have no ragdoll
// colour: for them the pop-up is skipped, and the press spits the ball out upwards (along the press's own
// up axis) at the platform's centre-bounce speed, so a squeeze redirects the rally instead of crushing the
// ball between two moving boxes.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldTable.h"
#include "gameplay/obstacles/PlayerDamageCollider.h"

class CDamagePopupInfo;
class IDamageable;
class Press;

class PressDamageCollider final : public PlayerDamageCollider {
    ENGINE_TYPE(PressDamageCollider, PlayerDamageCollider)

public:
    engine::Handle<Press> Owner;

    static void DescribeFields(engine::FieldTable<PressDamageCollider>& f);

    // Inside this jaw, with an entry in its time map, and its cool-down run out.
    bool CanApplyDamage(IDamageable* victim);
    // Raises the decal flag and stamps the victim's time with now.
    void ApplyDamage(IDamageable* victim);

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

class Press final : public engine::Component {
    ENGINE_TYPE(Press, engine::Component)

public:
    engine::Handle<engine::SceneObject> cube1;
    engine::Handle<PressDamageCollider> cube1Trigger;
    engine::Handle<engine::Transform> dest1;
    engine::Handle<engine::SceneObject> cube2;
    engine::Handle<PressDamageCollider> cube2Trigger;
    engine::Handle<engine::Transform> dest2;
    float time1 = 0.5f;
    float time2 = 1;
    int damage = 15;

    static void DescribeFields(engine::FieldTable<Press>& f);

    // Squeezes `victim` when both jaws can.
    void TryApplyDamage(IDamageable* victim);
    // Squeezes so far (for tests and the balance report).
    int Squeezes() const { return _squeezes; }

    void Start() override;
    void OnEnabled() override;

private:
    rx::Task<> Setup();
    void CubeMove(engine::Handle<engine::SceneObject> cube, engine::Handle<engine::Transform> dest,
                  engine::Vec3 back);

    std::shared_ptr<CDamagePopupInfo> _damagePopup;
    int _squeezes = 0;
};
