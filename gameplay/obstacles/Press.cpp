/*
 * Runs two jaws that close and open in a loop and hurts a victim caught between them. Each jaw's
 * PressDamageCollider records who is inside and passes the victim to Press::TryApplyDamage, which
 * acts only when both triggers hold it and both cool-downs have run out. Press deals the damage;
 * the trigger's own ApplyDamage only stamps the time and allows a decal.
 */
#include "gameplay/obstacles/Press.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/OrvelLog.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/FieldTable.h"
#include "engine/tween/Tween.h"
#include "gameplay/Ball.h"
#include "gameplay/HumanRagdoll.h"
#include "gameplay/IDamageable.h"
#include "gameplay/MDamagePopupInfo.h"
#include "gameplay/obstacles/DecalColliders.h"
#include "managers/MConfig.h"
#include "reactive/Awaitables.h"

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;
using Orvel::Utils::OrvelLog;
using Orvel::Wobblecrash::Components::Ball;
using Orvel::Wobblecrash::Components::HumanRagdoll;

void PressDamageCollider::DescribeFields(engine::FieldTable<PressDamageCollider>& f) {
    f.Base<PlayerDamageCollider>().Field("Owner", &PressDamageCollider::Owner);
}

bool PressDamageCollider::CanApplyDamage(IDamageable* victim) {
    // Looks up with Entry so that asking does not create an entry. An entry without a time is
    // refused even if the victim is inside.
    const VictimEntry* e = victim ? Entry(victim) : nullptr;
    return e && e->inside && e->hasTime && Now() - e->time > timeBetweenDamage;
}

void PressDamageCollider::ApplyDamage(IDamageable* victim) {
    if (ObstacleDecalCollider* decal = decalCollider.Get())
        decal->canSpawnDecal = true;
    VictimEntry& e = EntryFor(victim);
    e.hasTime = true;
    e.time = Now();
}

void PressDamageCollider::OnTriggerStay(engine::Collider& other) {
    // There is no isInited test here: CheckVictim finds nobody until the game contract has
    // arrived.
    IDamageable* victim = CheckVictim(other);
    if (!victim)
        return;
    OrvelLog::Log("PressD");
    // Must be set before the press is asked, because CanApplyDamage reads it.
    EntryFor(victim).inside = true;
    if (Press* press = Owner.Get())
        press->TryApplyDamage(victim);
}

void PressDamageCollider::OnTriggerExit(engine::Collider& other) {
    // Only the flag is cleared. The entry keeps its time, so slipping out does not end the
    // cool-down.
    if (IDamageable* victim = CheckVictim(other))
        EntryFor(victim).inside = false;
}

void Press::DescribeFields(engine::FieldTable<Press>& f) {
    f.Field("cube1", &Press::cube1)
        .Field("cube1Trigger", &Press::cube1Trigger)
        .Field("dest1", &Press::dest1)
        .Field("cube2", &Press::cube2)
        .Field("cube2Trigger", &Press::cube2Trigger)
        .Field("dest2", &Press::dest2)
        .Field("time1", &Press::time1)
        .Field("time2", &Press::time2)
        .Field("damage", &Press::damage);
}

void Press::OnEnabled() {
    Setup().BindTo(Lifetime()).Forget("Press.OnEnable");
}

rx::Task<> Press::Setup() {
    // The jaws do not wait for this contract. A squeeze before it arrives still does damage but
    // shows no floating text.
    _damagePopup = co_await AwaitContract<CDamagePopupInfo>(App::Common());
}

void Press::Start() {
    if (engine::SceneObject* c = cube1.Get())
        CubeMove(cube1, dest1, c->GetTransform().Position());
    if (engine::SceneObject* c = cube2.Get())
        CubeMove(cube2, dest2, c->GetTransform().Position());
}

// One full cycle: to dest in time1, to back in time2, then the same call again. The start position
// travels by value through the callbacks, so it cannot drift, while dest is read anew each cycle
// and may move between them.
void Press::CubeMove(engine::Handle<engine::SceneObject> cube, engine::Handle<engine::Transform> dest,
                     engine::Vec3 back) {
    engine::SceneObject* c = cube.Get();
    engine::Transform* d = dest.Get();
    if (!c || !d)
        return;
    engine::Handle<Press> self(this);
    engine::Tween::Move(c->GetTransform(), d->Position(), time1)
        .SetPhysicsStep()
        .OnComplete([self, cube, dest, back] {
            // The press or the jaw may be gone when the leg ends, and the cycle then stops.
            Press* press = self.Get();
            engine::SceneObject* jaw = cube.Get();
            if (!press || !jaw)
                return;
            engine::Tween::Move(jaw->GetTransform(), back, press->time2)
                .SetPhysicsStep()
                .OnComplete([self, cube, dest, back] {
                    if (Press* p = self.Get())
                        p->CubeMove(cube, dest, back);
                });
        });
}

void Press::TryApplyDamage(IDamageable* victim) {
    OrvelLog::Log("Press");
    PressDamageCollider* a = cube1Trigger.Get();
    PressDamageCollider* b = cube2Trigger.Get();
    // Both triggers report the same victim, so this can run twice in one step. The first success
    // stamps both entries with the current time, and the second call then fails on the cool-down.
    if (!victim || !a || !b || !a->CanApplyDamage(victim) || !b->CanApplyDamage(victim))
        return;
    victim->ApplyDamage(damage);
    a->ApplyDamage(victim);
    b->ApplyDamage(victim);
    ++_squeezes;
    // A victim with a ragdoll on it or above it gets floating text in the ragdoll's colour and is
    // not thrown.
    if (auto* ragdoll = victim->ThisSceneObject().GetComponentInParent<HumanRagdoll>(true)) {
        if (_damagePopup)
            _damagePopup->CreateFloatingText.Execute(
                {damage, GetTransform().Position(), ragdoll->GetColor()});
        return;
    }
    // A ball: out of the jaws, upwards.
    auto* ball = dynamic_cast<Ball*>(victim);
    // A victim that is not a Ball leaves body null and stays where it is.
    engine::Rigidbody* body = ball ? ball->rootBody.Get() : nullptr;
    const auto config = App::Common().Resolve<CConfig>();
    // The velocity is set, not added to, so the earlier motion is lost. A platformImpulsPower of
    // 10 gives a factor of 13 along the press's own up axis.
    if (body && config)
        body->SetVelocity(GetTransform().Up() *
                          (1.3f * static_cast<float>(config->Core().platformImpulsPower)));
}
