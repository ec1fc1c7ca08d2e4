#pragma once
// The platform-move system: while play is on it follows the input manager's drag streams and slides the
// platform's local x towards platformStartPos.x + finger travel × factor × 1.7 (factor = clamp / 3 in
// integers), one smoothed step per drag event at the next physics step, inside ±platformPosXClamp. At a band
// edge the drag is re-anchored once per visit, so pushing past the edge builds up no distance.
//
// Pointer positions are read from the engine (not from the drag events) and turned into world points
// 10 units in front of the main camera.
//
// Two additions to the drag, both deviations from the drag-only control:
// - Level start: the platform keeps its position from the last level, but a level never starts with it
//   outside the band (a position carried over from another clamp or a resized arena would drop the first
//   ball at once): the enable step clamps its local x into ±clamp.
// - Keyboard and gamepad: CInput.MoveAxis (-1…1) moves the platform at kAxisFingerSpeed world units per
//   second of "finger travel" at the drag's depth, through the same gain as a drag (factor × 1.7), so a held
//   key feels like a steady drag (≈ 20 local units per second with clamp 12: the band in about 1.2 s). It
//   runs at each physics step while play is on and no drag is anchored (a finger wins), inside the band. The
//   axis is never turned into pointer events.
//
// Pending moves: between two physics steps only the first drag event's target is applied (later ones
// are dropped), through one per-system physics-step subscription that lives as long as the system, so a
// move pending when play stops still runs once and drag events allocate nothing.
#include <memory>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "gameplay/level/LevelInfo.h"
#include "infosystems/BaseSystem.h"
#include "reactive/SubscriptionBag.h"

namespace Orvel::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
}  // namespace Orvel::HyperCasualTemplate::Managers
namespace Tarnwick::Common::Modules::Input {
class CInput;
}
namespace engine {
class ObjectPool;
}

// On the platform; the move system zeroes it when a drag ends or re-anchors.
class PlatformInfo final : public engine::Component {
    ENGINE_TYPE(PlatformInfo, engine::Component)

public:
    float platformDelta = 0;
    static void DescribeFields(engine::FieldTable<PlatformInfo>& f) {
        f.Field("platformDelta", &PlatformInfo::platformDelta);
    }
};

namespace Tarnwick::Common::Modules::Input {

class SPlatformMove final : public InfoSystems::BaseSystem<Orvel::Wobblecrash::Infos::LevelInfo> {
    ENGINE_TYPE(SPlatformMove, engine::Component)

public:
    static constexpr float kGain = 1.7f;
    static constexpr float kWarmUpRate = 6;
    static constexpr float kCameraDepth = 10;
    static constexpr float kAxisFingerSpeed = 3;

    // --- authored
    // -------------------------------------------------------------------------------------------
    engine::Handle<engine::Transform> platform;

    static void DescribeFields(engine::FieldTable<SPlatformMove>& f);

    // --- run time (public for the screens and tests)
    // ----------------------------------------------------------
    bool isReady = false;
    float startX = 0;
    float timer = 0;
    engine::Vec3 startPos;
    engine::Vec3 platformStartPos;
    engine::Vec3 worldPosMouse;
    bool locker = false;
    bool moving = false;
    float lastPosition = 0;
    float currentPosition = 0;

    int Clamp() const { return _clamp; }
    float Factor() const { return _factor; }
    bool HasPendingMove() const { return _pendingTarget.has_value(); }

    void OnDragBegin();
    void OnDrag();
    void OnDragEnd();
    // One physics step of the keyboard / gamepad axis (see above).
    void RunAxisMove();

protected:
    rx::Task<> OnSystemEnable() override;

private:
    void RunPendingMove();
    void ReAnchor();
    // False (logged once) without a main camera.
    bool PointerWorldPoint(engine::Vec3& out);

    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CConfig> _config;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CGame> _game;
    engine::Handle<Orvel::Wobblecrash::Infos::LevelInfo> _info;
    engine::Handle<engine::ObjectPool> _spawnPool;
    std::shared_ptr<CInput> _input;
    engine::Handle<PlatformInfo> _platformInfo;
    int _clamp = 0;
    float _factor = 0;
    // The pending move (`_inputDisposables` of the description: clearing it drops the move).
    std::optional<float> _pendingTarget;
    rx::SubscriptionBag _stepSubscription;
    bool _reportedNoCamera = false;
};

}  // namespace Tarnwick::Common::Modules::Input
