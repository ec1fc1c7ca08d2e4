/*
 * Places pooled paint decals and screen drops, using settings and game state that arrive
 * asynchronously. Enabling starts Setup, which waits for the configuration and the game,
 * subscribes to level completion and finds the pool. Until that has finished the members are
 * empty, so the operations test them and return null or end early. Spawned objects are held
 * through handles and checked again before use, because they can disappear in between.
 */
#include "gameplay/obstacles/DecalColliders.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Pools.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/HumanRagdoll.h"
#include "gameplay/level/LevelInfo.h"
#include "gameplay/obstacles/PaintDecal.h"
#include "gameplay/obstacles/UIScreenDrops.h"
#include "gui/canvases/DynamicCanvas.h"
#include "managers/MConfig.h"
#include "managers/MGame.h"
#include "reactive/Awaitables.h"
#include "reactive/Sources.h"

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;
using Orvel::HyperCasualTemplate::Managers::CGame;
using Orvel::Wobblecrash::Components::HumanRagdoll;
using Orvel::Wobblecrash::Components::PaintDecal;

namespace {

// The shortest rotation taking `from` onto `to` (both unit).
engine::Quat FromTo(engine::Vec3 from, engine::Vec3 to) {
    // For unit vectors the dot product is the cosine of the angle. Up to right gives 0, so acos
    // yields 1.5708 radians, or 90 degrees, about the axis (0, 0, -1).
    const float d = engine::Vec3::Dot(from, to);
    // Nearly parallel vectors have a cross product close to zero, which gives no usable axis to
    // normalize.
    if (d > 0.99999f)
        return engine::Quat::Identity();
    // Opposite vectors also lack a cross axis, so a half turn about a fixed one is used.
    // SpawnDecal passes up, whose x is 0, so that is the right axis.
    if (d < -0.99999f)
        return engine::Quat::AngleAxis(
            180, std::fabs(from.x) < 0.9f ? engine::Vec3::Right() : engine::Vec3::Forward());
    const engine::Vec3 axis = engine::Vec3::Cross(from, to).Normalized();
    return engine::Quat::AngleAxis(std::acos(d) * 57.2957795f, axis);
}

}  // namespace

void ObstacleDecalCollider::OnEnabled() {
    Setup().BindTo(Lifetime()).Forget("ObstacleDecalCollider.OnEnable");
}

rx::Task<> ObstacleDecalCollider::Setup() {
    _config = co_await AwaitContract<CConfig>(App::Common());
    _cGame = co_await AwaitContract<CGame>(App::Common());
    // Setup runs on every enable; clearing first keeps one subscription instead of adding another
    // each time.
    _lifetimeDisposables.Clear();
    // The callback captures this, so the subscription must not outlive the component; OnDestroyed
    // clears it. The flag goes up whatever value the event carries.
    _lifetimeDisposables.Add(_cGame->OnLevelCompleted.Subscribe([this](bool) { stopSpawn = true; }));
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));
}

void ObstacleDecalCollider::OnDestroyed() {
    _lifetimeDisposables.Clear();
}

IDamageable* ObstacleDecalCollider::CheckVictim(engine::Collider& other) const {
    CGame::LevelInfo* level = _cGame ? _cGame->Level() : nullptr;
    return level ? level->GetVictimWithTag(other.GetObject().Tag()) : nullptr;
}

PaintDecal* ObstacleDecalCollider::SpawnDecal(const engine::Collision& collision) {
    engine::ObjectPool* pool = _spawnPool.Get();
    if (!pool || !_config || !_config->Core().decalPrefab || collision.ContactCount() == 0)
        return nullptr;
    const engine::ContactPoint& contact = collision.GetContact(0);
    // Up is the decal's own axis, so a contact normal pointing along up leaves it unrotated.
    engine::Handle<engine::SceneObject> spawned = pool->Spawn(
        *_config->Core().decalPrefab, contact.point, FromTo(engine::Vec3::Up(), contact.normal.Normalized()));
    engine::SceneObject* decal = spawned.Get();
    if (!decal)
        return nullptr;
    const auto& core = _config->Core();
    // One random value serves all three axes, which keeps the decal's proportions.
    const float s = GetRuntime().Random().Range(core.minRagdollDecalScale, core.maxRagdollDecalScale);
    decal->GetTransform().SetLocalScale({s, s, s});
    // Hanging the decal under the shape that was hit makes it follow that shape when it moves.
    if (collision.collider)
        decal->SetParent(&collision.collider->GetObject());
    return decal->GetComponent<PaintDecal>();
}

void PlayerDecalCollider::DescribeFields(engine::FieldTable<PlayerDecalCollider>& f) {
    f.Field("timeBetweenSpawnDecal", &PlayerDecalCollider::timeBetweenSpawnDecal);
}

void PlayerDecalCollider::Start() {
    // The figure is looked up through the bone's parents, whereas the rigidbody must be on the
    // bone itself.
    _owner = engine::Handle<HumanRagdoll>(GetObject().GetComponentInParent<HumanRagdoll>(true));
    _body = engine::Handle<engine::Rigidbody>(GetObject().GetComponent<engine::Rigidbody>());
}

rx::Task<> PlayerDecalCollider::SpawnScreenDrops(engine::Color color) {
    engine::ObjectPool* pool = _spawnPool.Get();
    auto* canvas = Orvel::Gui::Canvases::DynamicCanvas::Instance(GetRuntime());
    if (!pool || !_config || !_config->Core().ScreenDrops || !canvas)
        co_return;
    engine::Handle<engine::SceneObject> spawned =
        pool->Spawn(*_config->Core().ScreenDrops, {}, engine::Quat::Identity(), &canvas->GetObject());
    engine::SceneObject* drops = spawned.Get();
    if (!drops)
        co_return;
    // Position and scale are set on each spawn, since a pooled object may still carry values from
    // earlier use.
    if (auto* rect = engine::ui::RectOf(*drops))
        rect->SetAnchoredPosition({0, 0});
    drops->GetTransform().SetLocalScale({1, 1, 1});
    // The show time goes only to Init; the return to the pool below waits its own fixed 2.3
    // seconds.
    if (auto* ui = drops->GetComponent<Orvel::Wobblecrash::Gui::UIScreenDrops>())
        ui->Init(color, _config->Core().screenDropsShowTime);
    co_await rx::Delay(2.3);
    // Drops and pool may both be gone after the wait, so the handles are read anew. IsSpawned
    // skips drops that were already returned, which would otherwise be despawned twice.
    engine::SceneObject* still = spawned.Get();
    engine::ObjectPool* p = _spawnPool.Get();
    if (still && p && p->IsSpawned(*still)) {
        // Moved off the canvas first, so the pooled drops no longer depend on the canvas staying
        // alive.
        still->SetParent(&p->GetObject());
        p->Despawn(*still);
    }
}
