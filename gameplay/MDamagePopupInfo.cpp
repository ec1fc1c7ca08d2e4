/*
 * Turns damage requests into short-lived pooled effects and animates a damage label. A request
 * travels from the contract's command to CreateFloatingText, which picks and spawns the effect,
 * and its handle then goes to ShowFor, which waits and gives it back to the pool. Setup has to
 * fill in the config and pool handle before the first request, because both steps read them.
 * DamagePopup shares none of this state and runs on its own timer.
 */
#include "gameplay/MDamagePopupInfo.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/ContractExtension.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Pools.h"
#include "managers/MConfig.h"
#include "reactive/Awaitables.h"

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;

void MDamagePopupInfo::OnEnabled() {
    // The contract is registered once, on the first enable, and stays registered.
    if (_registered)
        return;
    Setup().BindTo(Lifetime()).Forget("MDamagePopupInfo.OnEnable");
}

rx::Task<> MDamagePopupInfo::Setup() {
    // Set before the first suspension, so another enable while the config is still awaited does
    // not start a second Setup.
    _registered = true;
    _config = co_await AwaitContract<CConfig>(App::Common());
    _contract = Tarnwick::Common::Extensions::Get<CDamagePopupInfo>(this, "");
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));
    // Subscribing comes before registering, so whoever obtains the contract from App::Common()
    // finds its command already handled.
    _lifetimeDisposables.Add(_contract->CreateFloatingText.Subscribe([this](const FloatingText& request) {
        const auto& [value, position, color] = request;
        ShowFor(CreateFloatingText(value, position, color))
            .BindTo(Lifetime())
            .Forget("MDamagePopupInfo.ShowFor");
    }));
    _lifetimeDisposables.Add(App::Common().Register(_contract));
}

rx::Task<> MDamagePopupInfo::ShowFor(engine::Handle<engine::SceneObject> effect) {
    if (!effect)
        co_return;
    co_await rx::Delay(DISAPPEAR_TIMER_MAX);
    // The handles are resolved only after the delay, since the pool or the effect may have gone in
    // the meantime. The IsSpawned test skips an effect that was already returned.
    engine::ObjectPool* pool = _spawnPool.Get();
    engine::SceneObject* object = effect.Get();
    if (pool && object && pool->IsSpawned(*object)) {
        object->SetParent(&pool->GetObject());
        pool->Despawn(*object);
    }
}

engine::Handle<engine::SceneObject> MDamagePopupInfo::CreateFloatingText(int value, engine::Vec3 position,
                                                                         engine::Color) {
    const auto& core = _config->Core();
    const float lo = core.minEmojiScale;
    const float hi = core.maxEmojiScale;
    const float d = hi - lo;
    // With a full damage of 15, a value of 4 gives 0.27 (light), 5 gives 0.333 and so already
    // lands in normal, and 10 gives 0.67 (hard). Zero or negative values count as light, and
    // values above 15 stay in the hard band. Each band owns a third of the scale range: for lo 1
    // and hi 4, normal effects are sized between 2 and 3.
    const float r = static_cast<float>(value) / kFullDamage;
    const std::vector<Orvel::HyperCasualTemplate::Configs::CoreConfig::TemplateRef>* set = nullptr;
    float from = 0;
    float to = 0;
    if (r <= 0.33f) {
        set = &core.LightDamageFX;
        from = lo;
        to = lo + d / 3;
    } else if (r <= 0.66f) {
        set = &core.NormalDamageFX;
        from = lo + d / 3;
        to = lo + d / 1.5f;
    } else {
        set = &core.HardDamageFX;
        from = lo + d / 1.5f;
        to = hi;
    }
    engine::ObjectPool* pool = _spawnPool.Get();
    if (set->empty() || !pool)
        return {};
    auto& random = GetRuntime().Random();
    const auto& chosen =
        (*set)[static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(set->size())))];
    if (!chosen)
        return {};
    engine::Handle<engine::SceneObject> effect = pool->Spawn(*chosen, position, engine::Quat::Identity());
    if (engine::SceneObject* object = effect.Get()) {
        const float s = random.Range(from, to);
        object->GetTransform().SetLocalScale({s, s, s});
    }
    return effect;
}

void DamagePopup::DescribeFields(engine::FieldTable<DamagePopup>& f) {
    f.Field("textMesh", &DamagePopup::textMesh)
        .Field("DISAPPEAR_TIMER_MAX", &DamagePopup::DISAPPEAR_TIMER_MAX);
}

void DamagePopup::OnEnabled() {
    GetTransform().SetLocalScale({1, 1, 1});
    if (engine::ui::Text* text = textMesh.Get())
        textColor = text->GetColor();
    disappearTimer = DISAPPEAR_TIMER_MAX;
}

void DamagePopup::Update() {
    const float dt = static_cast<float>(GetRuntime().Time().DeltaTime());
    // With a timer of 1 the scale climbs from 1 to about 1.5 at half time and is back near 1 when
    // the timer runs out.
    const float grow = disappearTimer > DISAPPEAR_TIMER_MAX * 0.5f ? dt : -dt;
    GetTransform().SetLocalScale(GetTransform().LocalScale() + engine::Vec3{grow, grow, grow});
    disappearTimer -= dt;
    if (disappearTimer < 0) {
        // Alpha drops by 3 per second, so an opaque label takes about a third of a second to fade.
        textColor.a -= 3 * dt;
        if (engine::ui::Text* text = textMesh.Get())
            text->SetColor(textColor);
    }
}
