#pragma once
// Turns the pointer callbacks of one full-screen input area into gestures published through CInput: taps
// (plain, left/right half, quick "timed" taps), holds, swipes in four directions, a static and a dynamic
// virtual joystick, per-event pointer movement and the raw drag positions. Pointers are not told apart.
//
// The input area's image forwards its UI callbacks here: on enable the manager puts an InputImageReceiver on
// the image's object (or reuses the one there) pointing at itself. The five On... methods are the whole input
// of the recognisers, so tests may also drive them directly. A missing image or input rectangle is an
// authoring error (engine log and diagnostics): the manager then binds and publishes nothing. Handlers run in
// the order the recognisers are bound: swipe, hold, tap, static joystick, pointer movement, dynamic joystick,
// drag streams.
//
// Distances are pixels of a 1920 x 1080 reference screen: each enable scales the authored joystick distances
// by the screen area ratio into the values the recognisers use; the authored fields keep their values, so a
// second enable scales them once, not twice.
//
// Keyboard and gamepad: once per frame the manager reads the keys and the left stick into CInput.MoveAxis,
// and turns the hold keys into the hold streams (IsPressed stays true while a finger or a hold key is down).
// They are never turned into pointer events, so they fire no taps, swipes, drags or UI clicks.
//
// Steady dragging allocates nothing: the 0.5 s look-back of the swipe recogniser keeps the drag positions in
// a ring and applies the ones that are due before each no-movement check, instead of one timer per drag
// event; the ring grows (and keeps its size) when a burst brings more positions than it holds within the
// look-back, so no position is applied before its time. The 10 ms movement reset reuses one scheduler
// ticket.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "input/CInput.h"
#include "reactive/Scheduler.h"
#include "reactive/SubscriptionBag.h"

namespace Tarnwick::Common::Modules::Input {

class MInput final : public engine::Component {
    ENGINE_TYPE(MInput, engine::Component)

public:
    enum class ActiveAxes : std::int32_t { OnlyX = 0, OnlyY = 1, BothXY = 2 };
    enum class SwipeDirection : std::int32_t { None = 0, Right = 1, Left = 2, Up = 3, Down = 4 };

    static constexpr float kReferencePixels = 1920.f * 1080.f;
    static constexpr double kPointerMovementResetSeconds = 0.010;

    void OnEnabled() override;
    void OnDisabled() override;

    // --- the input area's callbacks (screen pixels, origin bottom-left) ---------------------------------
    void OnPointerDown(engine::Vec2 position);
    void OnPointerUp(engine::Vec2 position);
    void OnBeginDrag(engine::Vec2 position);
    void OnDrag(engine::Vec2 position, engine::Vec2 delta);
    void OnEndDrag(engine::Vec2 position);

    static void DescribeFields(engine::FieldTable<MInput>& f);

    // The look-back ring's present capacity (grows under bursts, never shrinks).
    std::size_t LookBackCapacity() const { return _delayed.size(); }
    // The joystick distances of this enable (authored, times the screen area ratio).
    float ScaledStaticJoystickMaxDistance() const { return _scaled.sJoystickMax; }
    float ScaledDynamicJoystickMaxDistance() const { return _scaled.dJoystickMax; }

    // Authored.
    engine::Handle<engine::ui::Image> _inputImage;
    ActiveAxes _dJoysticActiveAxes = ActiveAxes::BothXY;
    float _dJoystickMinInputDistanceFromAnchor = 10;
    float _dJoystickMaxInputDistanceFromAnchor = 150;
    float _anchorPointMaxDistance = 180;
    bool _useSmoothAnchorMovement = true;
    float _anchorPointVelocity = 7;
    ActiveAxes _sJoysticActiveAxes = ActiveAxes::BothXY;
    float _sJoystickMinInputDistanceFromAnchor = 10;
    float _sJoystickMaxInputDistanceFromAnchor = 150;
    bool _usePresetAnchorPosition = false;
    engine::Handle<engine::ui::RectTransform> _presetAnchor;
    engine::Handle<engine::ui::RectTransform> _inputUiRect;
    float _horizontalSwipeSensitivity = 0.7f;
    float _verticalSwipeSensitivity = 0.7f;
    float _secondHorizontalSwipeSensitivity = 0.55f;
    float _secondVerticalSwipeSensitivity = 0.55f;
    float _swipeResetDistance = 100;
    float _timedTapTime = 0.3f;
    float _timedTapDistance = 40;

private:
    struct DelayedPosition {
        double due = 0;
        engine::Vec2 position;
    };
    // The joystick distances of this enable: the authored ones times the screen area ratio.
    struct ScaledDistances {
        float sJoystickMin = 0;
        float sJoystickMax = 0;
        float anchorPointMaxDistance = 0;
        float dJoystickMin = 0;
        float dJoystickMax = 0;
        float anchorPointVelocity = 0;
    };
    static constexpr std::size_t kInitialLookBackCapacity = 256;

    bool CheckAuthoredInputArea();
    void AttachReceiver();
    void ResetHorizontalSwipe();
    void ResetVerticalSwipe();
    void ApplyDuePositions();
    void PushDelayed(DelayedPosition position);
    void RestartNoMovementWatches();
    void StaticJoystickAt(engine::Vec2 p);
    void DynamicJoystickStep();
    // Keyboard and gamepad, once per frame (MInputDevices.cpp).
    void ReadDevices();
    static engine::Vec2 JoystickInput(engine::Vec2 d, float minimum, float maximum);
    static engine::Vec2 LockAxes(engine::Vec2 p, engine::Vec2 anchor, ActiveAxes axes);
    double Now() const;
    int ScreenWidth() const;

    bool _bound = false;
    std::shared_ptr<CInput> _contract;
    rx::SubscriptionBag _lifetimeDisposables;
    float _pointerPositionTimeAgoTime = 0.5f;
    int _horizontalSwipesCount = 0;
    int _verticalSwipesCount = 0;
    float _swipeStartPositionX = 0;
    float _swipeStartPositionY = 0;
    SwipeDirection _swipeHorizontalDirection = SwipeDirection::None;
    SwipeDirection _swipeVerticalDirection = SwipeDirection::None;
    engine::Vec2 _pointerPositionTimeAgo;
    engine::Vec2 _currentPointerPosition;
    engine::Vec2 _swipePrevious;
    rx::SubscriptionBag _absenceOfPointerHorizontalMovementDisposable;
    rx::SubscriptionBag _absenceOfPointerVerticalMovementDisposable;
    rx::SubscriptionBag _absenceOfPointerMovementDisposable;
    ScaledDistances _scaled;
    std::vector<DelayedPosition> _delayed = std::vector<DelayedPosition>(kInitialLookBackCapacity);
    std::size_t _delayedHead = 0;
    std::size_t _delayedCount = 0;

    double _tapTime = 0;
    engine::Vec2 _tapPosition;
    double _holdTime = 0;
    bool _pointerHolding = false;
    bool _keyHolding = false;
    double _keyHoldTime = 0;

    engine::Vec2 _staticAnchor;

    engine::Vec2 _movementPrevious;
    rx::Scheduler::Ticket _movementReset;

    engine::Vec2 _dynamicAnchor;
    engine::Vec2 _dynamicPointer;
};

}  // namespace Tarnwick::Common::Modules::Input
