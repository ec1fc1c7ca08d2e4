/*
 * Moves a platform sideways from two sources, pointer drags and an input axis. A drag begin
 * records where the pointer and the platform were, each drag event turns pointer travel into a
 * target, and RunPendingMove consumes that target on the next physics step. `isReady` marks an
 * anchored drag: OnDrag needs it set and RunAxisMove needs it clear, so the two do not compete.
 * `_pendingTarget` is the only link between drag events and physics steps, and clearing it cancels
 * the move.
 */
#include "gameplay/SPlatformMove.h"

#include <algorithm>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "input/CInput.h"
#include "managers/MConfig.h"
#include "managers/MGame.h"
#include "reactive/Awaitables.h"
#include "reactive/Sources.h"

namespace Tarnwick::Common::Modules::Input {

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;
using Orvel::HyperCasualTemplate::Managers::CGame;

void SPlatformMove::DescribeFields(engine::FieldTable<SPlatformMove>& f) {
    f.Field("platform", &SPlatformMove::platform);
}

rx::Task<> SPlatformMove::OnSystemEnable() {
    _config = co_await AwaitContract<CConfig>(App::Common());
    _game = co_await AwaitContract<CGame>(App::Common());
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));
    _input = co_await AwaitContract<CInput>(Modules::All());
    _clamp = _config->Core().platformPosXClamp;
    // The division is done on integers before the cast: a clamp of 12 gives 4, and so does 13.
    _factor = static_cast<float>(_clamp / 3);
    engine::Transform* moved = platform.Get();
    _platformInfo =
        engine::Handle<PlatformInfo>(moved ? moved->GetObject().GetComponent<PlatformInfo>() : nullptr);
    if (moved) {
        const engine::Vec3 local = moved->LocalPosition();
        const auto clamp = static_cast<float>(_clamp);
        if (local.x < -clamp || local.x > clamp)
            moved->SetLocalPosition({std::clamp(local.x, -clamp, clamp), local.y, local.z});
    }
    // This bag is kept across enables, so the count check prevents a second subscription that
    // would run the same step again.
    if (_stepSubscription.Count() == 0)
        _stepSubscription.Add(rx::EveryFixedStep().Subscribe([this](std::int64_t) { RunPendingMove(); }));
    LifetimeDisposables.Add(_input->OnDragBegin.Subscribe([this](engine::Vec2) { OnDragBegin(); }));
    LifetimeDisposables.Add(_input->OnDrag.Subscribe([this](engine::Vec2) { OnDrag(); }));
    LifetimeDisposables.Add(_input->OnDragEnd.Subscribe([this](engine::Vec2) { OnDragEnd(); }));
    LifetimeDisposables.Add(rx::EveryFixedStep().Subscribe([this](std::int64_t) { RunAxisMove(); }));
}

void SPlatformMove::RunAxisMove() {
    engine::Transform* moved = platform.Get();
    if (!_input || !moved || isReady)
        return;
    const float axis = _input->MoveAxis.Value();
    if (axis == 0)
        return;
    const engine::Vec3 local = moved->LocalPosition();
    const auto clamp = static_cast<float>(_clamp);
    // At full axis with a clamp of 12 this is 3 × 4 × 1.7 = 20.4 units per second, or about 0.41
    // per step when the fixed step is 0.02 s.
    const float step =
        axis * kAxisFingerSpeed * _factor * kGain * static_cast<float>(GetRuntime().Time().FixedDeltaTime());
    moved->SetLocalPosition({std::clamp(local.x + step, -clamp, clamp), 0, local.z});
}

bool SPlatformMove::PointerWorldPoint(engine::Vec3& out) {
    engine::render::Camera* camera = engine::render::Camera::Main(GetRuntime());
    if (!camera) {
        if (!_reportedNoCamera)
            Orvel::Utils::OrvelLog::LogError(
                "[SPlatformMove] there is no main camera: the platform cannot follow the pointer", this);
        _reportedNoCamera = true;
        return false;
    }
    const engine::Vec2 pointer = GetRuntime().Input().PointerPosition();
    out = camera->ScreenToWorldPoint({pointer.x, pointer.y, kCameraDepth});
    return true;
}

void SPlatformMove::OnDragBegin() {
    engine::Transform* moved = platform.Get();
    // Without a platform or a camera `isReady` is not set here, so a drag that was not already
    // anchored stays ignored.
    if (!moved || !PointerWorldPoint(startPos))
        return;
    platformStartPos = moved->LocalPosition();
    isReady = true;
}

void SPlatformMove::OnDrag() {
    if (!isReady || !PointerWorldPoint(worldPosMouse))
        return;
    // Measured from the anchors, not from the last event: a platform that started at 2, a pointer
    // travel of 0.5 and a factor of 4 give 2 + 0.5 × 4 × 1.7 = 5.4.
    const float target = platformStartPos.x + (worldPosMouse.x - startPos.x) * _factor * kGain;
    // Grows only with drag events and stops once it has passed 1. OnDragEnd leaves it alone, so
    // later drags keep the warmed-up response.
    if (timer <= 1)
        timer += static_cast<float>(GetRuntime().Time().DeltaTime()) * kWarmUpRate;
    if (!_pendingTarget)
        _pendingTarget = target;
}

void SPlatformMove::RunPendingMove() {
    if (!_pendingTarget)
        return;
    const float target = *_pendingTarget;
    _pendingTarget.reset();
    engine::Transform* moved = platform.Get();
    if (!moved)
        return;
    const engine::Vec3 local = moved->LocalPosition();
    // The weight rises from near 0 to about one half as the timer warms up. At a timer of 1, a
    // platform at 2 with a target of 5.4 moves halfway, to 3.7.
    const float weight = std::clamp(timer * 0.5f, 0.f, 1.f);
    const float x = local.x + (target - local.x) * weight;
    moved->SetLocalPosition({x, 0, local.z});
    const auto clamp = static_cast<float>(_clamp);
    if (x < -clamp) {
        moved->SetLocalPosition({-clamp, 0, local.z});
        ReAnchor();
    }
    if (x > clamp) {
        moved->SetLocalPosition({clamp, 0, local.z});
        ReAnchor();
    }
    // Strict comparisons keep the lock while the platform sits exactly on an edge; only a position
    // inside the band allows the next re-anchor.
    const float now = moved->LocalPosition().x;
    if (-clamp < now && now < clamp)
        locker = false;
}

// Takes the current platform and pointer positions as the new drag anchors. The pending target is
// dropped ahead of the lock check, so that happens even when the anchors stay as they are.
void SPlatformMove::ReAnchor() {
    _pendingTarget.reset();
    if (locker)
        return;
    isReady = false;
    if (PlatformInfo* info = _platformInfo.Get())
        info->platformDelta = 0;
    if (engine::Transform* moved = platform.Get())
        platformStartPos = moved->LocalPosition();
    PointerWorldPoint(startPos);
    isReady = true;
    locker = true;
}

void SPlatformMove::OnDragEnd() {
    isReady = false;
    // A target left here would still move the platform after release, and at an edge ReAnchor
    // could set `isReady` again with no drag in progress.
    _pendingTarget.reset();
    if (PlatformInfo* info = _platformInfo.Get())
        info->platformDelta = 0;
}

}  // namespace Tarnwick::Common::Modules::Input
