/*
 * Turns trigger contacts into rate-limited reactions of an obstacle. An enter event finds the
 * victim by tag, makes sure it has an entry in _victims and may play the sound. Enter and stay
 * events both end in TryApplyDamage, which checks the entry's time against the cool-down, stamps
 * it and lights the owner. Setup has to finish first, and isInited holds these handlers back until
 * then. Derived colliders work on the same entries through Entry and EntryFor.
 */
#include "gameplay/obstacles/PlayerDamageCollider.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/FieldTable.h"
#include "gameplay/IDamageable.h"
#include "gameplay/MDamagePopupInfo.h"
#include "gameplay/level/LevelInfo.h"
#include "gameplay/obstacles/DecalColliders.h"
#include "gameplay/obstacles/LightUpObject.h"
#include "input/CInput.h"
#include "managers/MConfig.h"
#include "managers/MGame.h"
#include "managers/MSound.h"
#include "reactive/Awaitables.h"

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;
using Orvel::HyperCasualTemplate::Managers::CGame;
using Orvel::HyperCasualTemplate::Managers::CSound;
using Orvel::HyperCasualTemplate::Managers::SoundType;
using Tarnwick::Common::Modules::Input::CInput;

void PlayerDamageCollider::DescribeFields(engine::FieldTable<PlayerDamageCollider>& f) {
    f.Field("owner", &PlayerDamageCollider::owner)
        .Field("timeBetweenDamage", &PlayerDamageCollider::timeBetweenDamage)
        .Field("damage", &PlayerDamageCollider::damage)
        .Field("impulsePower", &PlayerDamageCollider::impulsePower)
        .Field("useDefaultDamage", &PlayerDamageCollider::useDefaultDamage)
        .Field("scaleOnTap", &PlayerDamageCollider::scaleOnTap);
}

void PlayerDamageCollider::OnEnabled() {
    Setup().BindTo(Lifetime()).Forget("PlayerDamageCollider.OnEnable");
}

rx::Task<> PlayerDamageCollider::Setup() {
    _game = co_await AwaitContract<CGame>(App::Common());
    _config = co_await AwaitContract<CConfig>(App::Common());
    _damagePopup = co_await AwaitContract<CDamagePopupInfo>(App::Common());
    _input = co_await AwaitContract<CInput>(Tarnwick::Common::Modules::Modules::All());
    _sound = co_await AwaitContract<CSound>(App::Common());
    const auto& core = _config->Core();
    // The configured cool-down replaces the authored one in every case, whereas the authored
    // damage survives unless useDefaultDamage is set.
    timeBetweenDamage = core.timeBetweenDamageObstacle;
    if (useDefaultDamage)
        damage = core.defaultColliderDamage;
    // The decal collider may sit on this object or on its direct parent. If neither has one, the
    // handle stays empty and TryApplyDamage skips the decal.
    ObstacleDecalCollider* decal = GetObject().GetComponent<ObstacleDecalCollider>();
    if (!decal && GetObject().Parent())
        decal = GetObject().Parent()->GetComponent<ObstacleDecalCollider>();
    decalCollider = engine::Handle<ObstacleDecalCollider>(decal);
    // Set last, because the handlers use _sound and _config without null checks.
    isInited = true;
}

void PlayerDamageCollider::OnDestroyed() {
    _victims.clear();
    _lifetimeDisposables.Clear();
}

float PlayerDamageCollider::Now() const {
    return static_cast<float>(GetRuntime().Time().GameTime());
}

IDamageable* PlayerDamageCollider::CheckVictim(engine::Collider& other) const {
    // Gives null until Setup has fetched _game, so a caller that does not test isInited simply
    // finds no victim.
    CGame::LevelInfo* level = _game ? _game->Level() : nullptr;
    return level ? level->GetVictimWithTag(other.GetObject().Tag()) : nullptr;
}

PlayerDamageCollider::VictimEntry* PlayerDamageCollider::Entry(IDamageable* victim) {
    for (VictimEntry& e : _victims)
        if (e.victim == victim)
            return &e;
    return nullptr;
}

const PlayerDamageCollider::VictimEntry* PlayerDamageCollider::Entry(IDamageable* victim) const {
    // The cast only serves to reach the other overload, which changes nothing itself; the result
    // is const again on return.
    return const_cast<PlayerDamageCollider*>(this)->Entry(victim);
}

PlayerDamageCollider::VictimEntry& PlayerDamageCollider::EntryFor(IDamageable* victim) {
    if (VictimEntry* e = Entry(victim))
        return *e;
    // Growing the vector may move its storage, so a pointer or reference to an entry holds only
    // until a new victim is added.
    return _victims.emplace_back(VictimEntry{victim});
}

void PlayerDamageCollider::OnTriggerEnter(engine::Collider& other) {
    if (!isInited)
        return;
    IDamageable* victim = CheckVictim(other);
    if (!victim || other.GetObject().Layer() != GetRuntime().Layers().Find("Weapon"))
        return;
    VictimEntry& entry = EntryFor(victim);
    // A time of 0 marks the victim as ready. With a cool-down of 1 and a stamp at 5.0, entering
    // again at 5.8 is silent and keeps the stamp, while entering at 6.2 plays the sound and clears
    // it.
    if (!entry.hasTime) {
        entry.hasTime = true;
        entry.time = 0;
        _sound->PlaySound.Execute(SoundType::CollisionSound);
    } else if (Now() - entry.time > timeBetweenDamage) {
        entry.time = 0;
        _sound->PlaySound.Execute(SoundType::CollisionSound);
    }
    entry.inside = true;
    TryApplyDamage(other);
}

void PlayerDamageCollider::OnTriggerStay(engine::Collider& other) {
    if (isInited)
        TryApplyDamage(other);
}

void PlayerDamageCollider::TryApplyDamage(engine::Collider& other) {
    IDamageable* victim = CheckVictim(other);
    VictimEntry* entry = victim ? Entry(victim) : nullptr;
    // Uses Entry, not EntryFor, so a stay event never creates an entry for a victim that has not
    // entered.
    if (!entry || !entry->hasTime)
        return;
    const float now = Now();
    // A gap exactly equal to the cool-down is still refused.
    if (!(now - entry->time > timeBetweenDamage))
        return;
    if (ObstacleDecalCollider* decal = decalCollider.Get())
        decal->canSpawnDecal = true;
    entry->time = now;
    // This clock is kept by the victim and has its own delay, so colliders that touch the same
    // victim share it.
    if (now - victim->LastEmojiSpawnTime() > _config->Core().emojiDelayTime)
        victim->SetLastEmojiSpawnTime(now);
    LightUpObject* lit = owner.Get();
    if (lit && other.GetObject().Layer() != GetRuntime().Layers().Find("Walls"))
        lit->LightUp();
}
