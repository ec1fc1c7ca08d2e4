#pragma once
// The input manager's public face in Modules::All(): gestures recognised on the full-screen input area.
// Positions are screen pixels, origin bottom-left, y up. MoveAxis is an addition for keyboard and gamepad
// play.
#include "core/Contract.h"
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"
#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"

namespace Tarnwick::Common::Modules::Input {

class CInput final : public Contract<CInput> {
public:
    Output<rx::Command<>> OnTap;
    Output<rx::Command<>> OnLeftTap;
    Output<rx::Command<>> OnRightTap;
    Output<rx::Command<>> OnTimedTap;
    Output<rx::Command<engine::Vec2>> OnTapWithPosition;
    Output<rx::Command<>> OnSwipeUp;
    Output<rx::Command<>> OnSwipeDown;
    Output<rx::Command<>> OnSwipeLeft;
    Output<rx::Command<>> OnSwipeRight;
    Output<rx::Command<>> OnHoldStarted;
    Output<rx::Command<float>> OnHoldReleased;
    Output<rx::ObservableProperty<bool>> IsPressed;
    Output<rx::ObservableProperty<engine::Vec2>> CurrentPointerMovement;
    Output<rx::ObservableProperty<bool>> StaticJoystickInputActive;
    Output<rx::ObservableProperty<engine::Vec2>> StaticJoystickInputStartPoint;
    Output<rx::ObservableProperty<engine::Vec2>> CurrentStaticJoystickInput;
    Output<rx::ObservableProperty<bool>> DynamicJoystickInputActive;
    Output<rx::ObservableProperty<engine::Vec2>> DynamicJoystickInputStartPoint;
    Output<rx::ObservableProperty<engine::Vec2>> CurrentDynamicJoystickInput;
    Output<rx::ObservableProperty<engine::Handle<engine::ui::RectTransform>>> Rect;
    Output<rx::Command<engine::Vec2>> OnDragBegin;
    Output<rx::Command<engine::Vec2>> OnDrag;
    Output<rx::Command<engine::Vec2>> OnDragEnd;
    // Keyboard and gamepad (read once per frame): the platform's move axis in -1…1 (Left/A, Right/D, the
    // d-pad, the left stick), read beside the drag. The hold keys (Up/W, a shoulder button) drive the hold
    // streams above like a finger: OnHoldStarted, OnHoldReleased with the held time, IsPressed.
    Output<rx::ObservableProperty<float>> MoveAxis;
};

}  // namespace Tarnwick::Common::Modules::Input
