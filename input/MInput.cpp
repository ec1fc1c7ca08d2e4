/*
 * Recognises gestures from a stream of pointer positions and publishes them as events and values
 * on the CInput contract. OnEnabled scales the distances, starts the per-frame work and registers
 * the contract last; while _bound is false the five callbacks do nothing. A press seeds the start
 * points that later drag events measure from. Between events the scheduler restarts swipe runs
 * when the pointer slows, lets the dynamic anchor follow and clears the pointer movement.
 */
#include "input/MInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/RegisterForLife.h"
#include "engine/core/Runtime.h"
#include "input/InputImageReceiver.h"

using Tarnwick::Common::Modules::Input::MInput;
WC_ENUM_NAMES(MInput::ActiveAxes, {MInput::ActiveAxes::OnlyX, "OnlyX"}, {MInput::ActiveAxes::OnlyY, "OnlyY"},
              {MInput::ActiveAxes::BothXY, "BothXY"});

namespace Tarnwick::Common::Modules::Input {

using engine::Vec2;

void MInput::DescribeFields(engine::FieldTable<MInput>& f) {
    f.Field("_inputImage", &MInput::_inputImage)
        .Field("_dJoysticActiveAxes", &MInput::_dJoysticActiveAxes)
        .Field("_dJoystickMinInputDistanceFromAnchor", &MInput::_dJoystickMinInputDistanceFromAnchor)
        .Field("_dJoystickMaxInputDistanceFromAnchor", &MInput::_dJoystickMaxInputDistanceFromAnchor)
        .Field("_anchorPointMaxDistance", &MInput::_anchorPointMaxDistance)
        .Field("_useSmoothAnchorMovement", &MInput::_useSmoothAnchorMovement)
        .Field("_anchorPointVelocity", &MInput::_anchorPointVelocity)
        .Field("_sJoysticActiveAxes", &MInput::_sJoysticActiveAxes)
        .Field("_sJoystickMinInputDistanceFromAnchor", &MInput::_sJoystickMinInputDistanceFromAnchor)
        .Field("_sJoystickMaxInputDistanceFromAnchor", &MInput::_sJoystickMaxInputDistanceFromAnchor)
        .Field("_usePresetAnchorPosition", &MInput::_usePresetAnchorPosition)
        .Field("_presetAnchor", &MInput::_presetAnchor)
        .Field("_inputUiRect", &MInput::_inputUiRect)
        .Field("_horizontalSwipeSensitivity", &MInput::_horizontalSwipeSensitivity)
        .Field("_verticalSwipeSensitivity", &MInput::_verticalSwipeSensitivity)
        .Field("_secondHorizontalSwipeSensitivity", &MInput::_secondHorizontalSwipeSensitivity)
        .Field("_secondVerticalSwipeSensitivity", &MInput::_secondVerticalSwipeSensitivity)
        .Field("_swipeResetDistance", &MInput::_swipeResetDistance)
        .Field("_timedTapTime", &MInput::_timedTapTime)
        .Field("_timedTapDistance", &MInput::_timedTapDistance);
}

double MInput::Now() const {
    return GetRuntime().Time().GameTime();
}

int MInput::ScreenWidth() const {
    return GetRuntime().Screen().width;
}

// The input area is authored; without it no gesture can ever arrive, so nothing is published at all (the
// contract stays unregistered and consumers keep waiting) and the authoring error names the field.
bool MInput::CheckAuthoredInputArea() {
    const char* missing = !_inputImage ? "_inputImage" : (!_inputUiRect ? "_inputUiRect" : nullptr);
    if (!missing)
        return true;
    const std::string text =
        fmt::format("[MInput] {0} is missing on \"{1}\": no input is published", missing, GetObject().Name());
    Orvel::Utils::OrvelLog::Report(engine::LogKind::Error, text, this);
    GetRuntime().Diagnostics().Report("content", text);
    return false;
}

// Needs a live _inputImage, so OnEnabled runs the check first. Looking before adding keeps
// repeated enables from stacking receivers on one object.
void MInput::AttachReceiver() {
    engine::SceneObject& imageObject = _inputImage->GetObject();
    auto* receiver = imageObject.GetComponent<InputImageReceiver>();
    if (!receiver)
        receiver = &imageObject.AddComponent<InputImageReceiver>();
    receiver->SetInput(this);
}

void MInput::OnEnabled() {
    if (!CheckAuthoredInputArea())
        return;
    // Events may arrive from here on; they are dropped until _bound is set, so none meets a
    // contract that is not set up.
    AttachReceiver();
    _contract = Extensions::Get<CInput>(this, "");
    const engine::ScreenSettings& screen = GetRuntime().Screen();
    // A ratio of areas, not of widths: at 1280 x 720 it is 921600 / 2073600, about 0.44, so an
    // authored 150 becomes about 67; at 3840 x 2160 it is 4 and 150 becomes 600.
    const float area =
        static_cast<float>(screen.width) * static_cast<float>(screen.height) / kReferencePixels;
    // Replaces an exact zero only; 0.5 stays 0.5. A zero maximum with a zero minimum would make
    // JoystickInput divide by an empty span.
    const auto atLeastOne = [](float v) { return v == 0 ? 1.f : v; };

    // Swipe.
    _swipePrevious = {0, 0};
    // Static joystick.
    _staticAnchor = {0, 0};
    _contract->StaticJoystickInputActive.Set(false);
    _scaled.sJoystickMin = _sJoystickMinInputDistanceFromAnchor * area;
    _scaled.sJoystickMax = atLeastOne(_sJoystickMaxInputDistanceFromAnchor * area);
    // With a preset the stick's centre is read once here and kept for this enable; otherwise each
    // press becomes the centre. A preset handle that yields nothing leaves it at (0, 0).
    if (_usePresetAnchorPosition) {
        if (auto* anchor = _presetAnchor.Get()) {
            const engine::Vec3 p = anchor->Position();
            _staticAnchor = {p.x, p.y};
        }
        _contract->StaticJoystickInputStartPoint.Set(_staticAnchor);
    }
    // Dynamic joystick.
    _dynamicAnchor = {0, 0};
    _contract->DynamicJoystickInputActive.Set(false);
    _scaled.anchorPointMaxDistance = atLeastOne(_anchorPointMaxDistance * area);
    _scaled.dJoystickMin = _dJoystickMinInputDistanceFromAnchor * area;
    _scaled.anchorPointVelocity = _anchorPointVelocity * area;
    _scaled.dJoystickMax = atLeastOne(_dJoystickMaxInputDistanceFromAnchor * area);
    // Runs per Update rather than per drag event, so the anchor goes on catching up while the
    // pointer rests.
    if (_useSmoothAnchorMovement)
        _lifetimeDisposables += GetRuntime().Scheduler().EveryDisposable(rx::Slot::Update, [this] {
            if (_contract->DynamicJoystickInputActive.Value())
                DynamicJoystickStep();
        });
    _lifetimeDisposables +=
        GetRuntime().Scheduler().EveryDisposable(rx::Slot::Update, [this] { ReadDevices(); });
    // From here the callbacks act. Registration still comes last, so a consumer that gets the
    // contract finds the start values and Rect already set.
    _bound = true;

    _contract->Rect.Set(_inputUiRect);
    RegisterForLife(Modules::All(), _contract);
}

void MInput::OnDisabled() {
    // Closed first: the receiver still points at this object, so callbacks may go on arriving
    // while it is disabled.
    _bound = false;
    _lifetimeDisposables.Clear();
    _absenceOfPointerHorizontalMovementDisposable.Clear();
    _absenceOfPointerVerticalMovementDisposable.Clear();
    _absenceOfPointerMovementDisposable.Clear();
    // This ticket lives outside the bags, so clearing them does not stop its callback.
    GetRuntime().Scheduler().Cancel(_movementReset);
    _movementReset = {};
    _delayedCount = 0;
}

// --- swipe -------------------------------------------------------------------------------------------------

void MInput::ResetHorizontalSwipe() {
    // Zeroing the count brings back the first-swipe threshold, and the new start point discards
    // the distance already covered.
    _horizontalSwipesCount = 0;
    _swipeHorizontalDirection = SwipeDirection::None;
    _swipeStartPositionX = _currentPointerPosition.x;
}

void MInput::ResetVerticalSwipe() {
    _verticalSwipesCount = 0;
    _swipeVerticalDirection = SwipeDirection::None;
    _swipeStartPositionY = _currentPointerPosition.y;
}

// Entries are queued with one fixed delay on a rising clock, so the loop can stop at the first
// that is not due. If several are due the newest of them wins: of positions 0.60, 0.52 and 0.45 s
// old, the one from 0.52 s ago remains.
void MInput::ApplyDuePositions() {
    const double now = Now();
    while (_delayedCount > 0 && _delayed[_delayedHead].due <= now) {
        _pointerPositionTimeAgo = _delayed[_delayedHead].position;
        _delayedHead = (_delayedHead + 1) % _delayed.size();
        --_delayedCount;
    }
}

void MInput::PushDelayed(DelayedPosition position) {
    if (_delayedCount == _delayed.size()) {
        // A burst: more positions within the look-back than the ring holds. Grow it (in order from the
        // oldest) rather than apply a position before its time; the larger ring is kept.
        std::vector<DelayedPosition> grown(_delayed.size() * 2);
        for (std::size_t i = 0; i < _delayedCount; ++i)
            grown[i] = _delayed[(_delayedHead + i) % _delayed.size()];
        _delayed.swap(grown);
        _delayedHead = 0;
    }
    // The slot after the newest entry, wrapping at the end: with 256 slots, head 250 and 10
    // entries, the next goes to slot 4.
    _delayed[(_delayedHead + _delayedCount) % _delayed.size()] = position;
    ++_delayedCount;
}

// Each axis gets a watch in two phases: a wait after the press, then a check per Update. Without
// the wait the look-back would still be the press position, and a swipe's first pixels, being
// under _swipeResetDistance, would restart the run again and again.
void MInput::RestartNoMovementWatches() {
    _absenceOfPointerHorizontalMovementDisposable.Clear();
    _absenceOfPointerVerticalMovementDisposable.Clear();
    rx::Scheduler& scheduler = GetRuntime().Scheduler();
    const auto watch = [this, &scheduler](rx::SubscriptionBag& bag, bool horizontal) {
        bag += scheduler.AfterDisposable(
            rx::TimeDomain::Game, _pointerPositionTimeAgoTime, [this, &scheduler, &bag, horizontal] {
                // Joins the bag that held the wait, so clearing it ends the watch in either phase.
                // The bag is captured by reference and must outlive the callback, as the two
                // member bags do.
                bag += scheduler.EveryDisposable(rx::Slot::Update, [this, horizontal] {
                    ApplyDuePositions();
                    if (horizontal) {
                        // Slow movement counts as standing still: 60 pixels over the look-back is
                        // under the default 100, so the run restarts at the pointer. Each axis is
                        // judged alone.
                        if (std::abs(_currentPointerPosition.x - _pointerPositionTimeAgo.x) <
                            _swipeResetDistance)
                            ResetHorizontalSwipe();
                    } else if (std::abs(_currentPointerPosition.y - _pointerPositionTimeAgo.y) <
                               _swipeResetDistance) {
                        ResetVerticalSwipe();
                    }
                });
            });
    };
    watch(_absenceOfPointerHorizontalMovementDisposable, true);
    watch(_absenceOfPointerVerticalMovementDisposable, false);
}

// --- joysticks ---------------------------------------------------------------------------------------------

Vec2 MInput::LockAxes(Vec2 p, Vec2 anchor, ActiveAxes axes) {
    // Copying the anchor's coordinate makes that axis of the later subtraction zero, so it adds
    // neither direction nor length.
    if (axes == ActiveAxes::OnlyX)
        p.y = anchor.y;
    else if (axes == ActiveAxes::OnlyY)
        p.x = anchor.x;
    return p;
}

// Keeps the direction and maps the length to 0 to 1: zero below the minimum, full from the maximum
// on. With limits 10 and 150, (80, 0) gives 70 / 140, so (0.5, 0). The zero-length test protects
// the division when the minimum is 0.
Vec2 MInput::JoystickInput(Vec2 d, float minimum, float maximum) {
    const float length = d.Length();
    if (length < minimum || length == 0)
        return {0, 0};
    const float t = std::clamp((length - minimum) / (maximum - minimum), 0.f, 1.f);
    return d / length * t;
}

void MInput::StaticJoystickAt(Vec2 p) {
    p = LockAxes(p, _staticAnchor, _sJoysticActiveAxes);
    _contract->CurrentStaticJoystickInput.Set(
        JoystickInput(p - _staticAnchor, _scaled.sJoystickMin, _scaled.sJoystickMax));
}

// Pulls the anchor towards the pointer by a fixed step per Update, whatever the frame time. With
// the anchor at 0, the pointer at 200, limit 180 and step 7, it moves to 7, 14 and 21, where the
// gap of 179 ends the pull.
void MInput::DynamicJoystickStep() {
    const Vec2 away = _dynamicAnchor - _dynamicPointer;
    const float distance = away.Length();
    if (distance > _scaled.anchorPointMaxDistance) {
        _dynamicAnchor = _dynamicAnchor - away / distance * _scaled.anchorPointVelocity;
        _contract->DynamicJoystickInputStartPoint.Set(_dynamicAnchor);
    }
}

// --- callbacks ---------------------------------------------------------------------------------------------

void MInput::OnPointerDown(Vec2 position) {
    if (!_bound)
        return;
    // Swipe.
    _currentPointerPosition = position;
    _pointerPositionTimeAgo = position;
    _horizontalSwipesCount = 0;
    _verticalSwipesCount = 0;
    _swipeStartPositionX = position.x;
    _swipeStartPositionY = position.y;
    RestartNoMovementWatches();
    // Hold.
    _contract->OnHoldStarted.Execute();
    _contract->IsPressed.Set(true);
    _holdTime = Now();
    _pointerHolding = true;
    // Tap.
    _tapTime = Now();
    _tapPosition = position;
    _contract->OnTap.Execute();
    _contract->OnTapWithPosition.Execute(position);
    // Integer half of the width, and a press exactly on it counts as left: on a 1080 wide screen
    // 540 is left, 541 right.
    if (position.x > static_cast<float>(ScreenWidth() / 2))
        _contract->OnRightTap.Execute();
    else
        _contract->OnLeftTap.Execute();
    // Static joystick.
    if (_usePresetAnchorPosition) {
        // A preset stick answers to the press itself, since its centre is elsewhere. Without a
        // preset the press is the centre, and the stick turns active only when a drag begins.
        StaticJoystickAt(position);
        _contract->StaticJoystickInputActive.Set(true);
    } else {
        _staticAnchor = position;
        _contract->StaticJoystickInputStartPoint.Set(position);
    }
    // Pointer movement.
    _movementPrevious = position;
    // Dynamic joystick.
    _dynamicAnchor = position;
    _contract->DynamicJoystickInputStartPoint.Set(position);
}

void MInput::OnPointerUp(Vec2 position) {
    if (!_bound)
        return;
    // Swipe.
    _currentPointerPosition = position;
    _absenceOfPointerHorizontalMovementDisposable.Clear();
    _absenceOfPointerVerticalMovementDisposable.Clear();
    // Hold.
    _contract->OnHoldReleased.Execute(static_cast<float>(Now() - _holdTime));
    _pointerHolding = false;
    // A hold key may still be down when the finger lifts, so the flag is not simply cleared.
    _contract->IsPressed.Set(_keyHolding);
    // Tap.
    if (Now() - _tapTime <= _timedTapTime && (position - _tapPosition).Length() <= _timedTapDistance)
        _contract->OnTimedTap.Execute();
    // Static joystick.
    if (_usePresetAnchorPosition)
        _contract->StaticJoystickInputActive.Set(false);
    // Pointer movement.
    GetRuntime().Scheduler().Cancel(_movementReset);
    _movementReset = {};
    _contract->CurrentPointerMovement.Set({0, 0});
}

void MInput::OnBeginDrag(Vec2 position) {
    if (!_bound)
        return;
    if (!_usePresetAnchorPosition)
        _contract->StaticJoystickInputActive.Set(true);
    _contract->DynamicJoystickInputActive.Set(true);
    _contract->OnDragBegin.Execute(position);
}

void MInput::OnDrag(Vec2 position, Vec2 delta) {
    if (!_bound)
        return;
    // Swipe, first: direction tracking. A turn restarts the run where the previous drag event was.
    if ((position.x > _swipePrevious.x && _swipeHorizontalDirection != SwipeDirection::Right) ||
        (position.x < _swipePrevious.x && _swipeHorizontalDirection != SwipeDirection::Left))
        ResetHorizontalSwipe();
    _swipeHorizontalDirection = delta.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    _swipePrevious.x = position.x;
    if ((position.y > _swipePrevious.y && _swipeVerticalDirection != SwipeDirection::Up) ||
        (position.y < _swipePrevious.y && _swipeVerticalDirection != SwipeDirection::Down))
        ResetVerticalSwipe();
    _swipeVerticalDirection = delta.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    _swipePrevious.y = position.y;
    // Second: the position becomes the look-back position 0.5 s from now.
    PushDelayed({Now() + _pointerPositionTimeAgoTime, position});
    // Third: thresholds, fractions of the screen width.
    _currentPointerPosition = position;
    // Both axes measure against the width, and a higher sensitivity means a shorter way: 0.7 on
    // 1920 pixels asks for about 576, the follow-up 0.55 for about 864.
    const float width = static_cast<float>(ScreenWidth());
    const float hSensitivity =
        _horizontalSwipesCount == 0 ? _horizontalSwipeSensitivity : _secondHorizontalSwipeSensitivity;
    if (std::abs(position.x - _swipeStartPositionX) >= (1 - hSensitivity) * width) {
        if (position.x > _swipeStartPositionX)
            _contract->OnSwipeRight.Execute();
        else
            _contract->OnSwipeLeft.Execute();
        ++_horizontalSwipesCount;
        // The run goes on from here, so one long drag can fire again: after a swipe at x = 676 on
        // a 1920 wide screen, the next to the right needs about 1540. One event fires at most once
        // per axis, however far it jumps.
        _swipeStartPositionX = position.x;
    }
    float vThreshold = (1 - _verticalSwipeSensitivity) * width;
    // From the second vertical swipe of a run on, a sensitivity of 0 asks for a full screen
    // height, not a full width.
    if (_verticalSwipesCount > 0)
        vThreshold = _secondVerticalSwipeSensitivity != 0 ? (1 - _secondVerticalSwipeSensitivity) * width
                                                          : static_cast<float>(GetRuntime().Screen().height);
    if (std::abs(position.y - _swipeStartPositionY) >= vThreshold) {
        if (position.y > _swipeStartPositionY)
            _contract->OnSwipeUp.Execute();
        else
            _contract->OnSwipeDown.Execute();
        ++_verticalSwipesCount;
        _swipeStartPositionY = position.y;
    }
    // Static joystick.
    StaticJoystickAt(position);
    // Pointer movement: the reset after 10 ms without a drag event reuses one ticket.
    _contract->CurrentPointerMovement.Set(position - _movementPrevious);
    _movementPrevious = position;
    rx::Scheduler& scheduler = GetRuntime().Scheduler();
    scheduler.Cancel(_movementReset);
    _movementReset = scheduler.After(rx::TimeDomain::Game, kPointerMovementResetSeconds, [this] {
        _movementReset = {};
        _contract->CurrentPointerMovement.Set({0, 0});
    });
    // Dynamic joystick.
    _dynamicPointer = LockAxes(position, _dynamicAnchor, _dJoysticActiveAxes);
    // Without smoothing the anchor jumps to half the limit, which leaves the pointer room before
    // the next jump. With limit 180 and the pointer 200 to the right, it lands 90 left of the
    // pointer; stick limits of 10 and 150 then give 80 / 140, about 0.57.
    if (!_useSmoothAnchorMovement) {
        const Vec2 away = _dynamicAnchor - _dynamicPointer;
        const float distance = away.Length();
        if (distance > _scaled.anchorPointMaxDistance)
            _dynamicAnchor = _dynamicPointer + away / distance * (_scaled.anchorPointMaxDistance / 2);
    }
    _contract->DynamicJoystickInputStartPoint.Set(_dynamicAnchor);
    _contract->CurrentDynamicJoystickInput.Set(
        JoystickInput(_dynamicPointer - _dynamicAnchor, _scaled.dJoystickMin, _scaled.dJoystickMax));
    // Drag stream.
    _contract->OnDrag.Execute(position);
}

void MInput::OnEndDrag(Vec2 position) {
    if (!_bound)
        return;
    if (!_usePresetAnchorPosition)
        _contract->StaticJoystickInputActive.Set(false);
    // Zeroed before the active flag drops, so a subscriber to the flag already reads a centred
    // stick. Dropping the flag also stops the smooth anchor step.
    _contract->CurrentDynamicJoystickInput.Set({0, 0});
    _contract->DynamicJoystickInputActive.Set(false);
    _contract->OnDragEnd.Execute(position);
}

}  // namespace Tarnwick::Common::Modules::Input
