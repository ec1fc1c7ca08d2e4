#pragma once
// Platform events as the SDL window delivers them, in a plain form the runtime's input queue maps from.
//
//  PointerDown / PointerUp / PointerMove  x, y in drawable pixels, origin bottom-left, y up (high-DPI
//                                         windows report drawable pixels, not window points); `button`:
//                                         0 left, 1 right, 2 middle for the mouse, 100 + n for touch finger n
//                                         (fingers numbered in the order they went down, reused when free).
//  Scroll                                 `scroll` = wheel steps, positive away from the user; x, y: pointer.
//  KeyDown / KeyUp                        `key` (keyboard or game-controller button); repeats are dropped.
//  Escape and the Android back key are
//                                         Key::Back. F11 (fullscreen) is handled by the window, not sent.
//  PadAxis                                a game controller's left stick: `button` 0 = x (right), 1 = y (up),
//                                         `x` = the position in -1…1 (a dead zone reads 0).
//  Resized                                x, y = the new drawable size in pixels.
//  Quit                                   the window was closed (or the system asked the program to quit).
//  FocusLost / FocusGained                the window lost or regained keyboard focus.
#include <cstdint>

namespace engine::sdl {

enum class PlatformEventKind : uint8_t {
    PointerDown,
    PointerUp,
    PointerMove,
    Scroll,
    KeyDown,
    KeyUp,
    PadAxis,
    Resized,
    Quit,
    FocusLost,
    FocusGained,
};

enum class Key : uint8_t {
    Unknown,
    Back,
    Enter,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Backquote,  // developer console
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F12,
    PadA,  // game-controller buttons
    PadB,
    PadX,
    PadY,
    PadLeftShoulder,
    PadRightShoulder,
    PadLeft,
    PadRight,
    PadUp,
    PadDown,
    PadStart,
    PadBack,
    Letter,  // `code` holds the lower-case letter
    Digit,   // `code` holds the digit character
};

struct PlatformEvent {
    static constexpr int kTouchButtonBase = 100;

    PlatformEventKind kind = PlatformEventKind::PointerMove;
    float x = 0, y = 0;
    int button = 0;
    Key key = Key::Unknown;
    char code = 0;
    float scroll = 0;
};

}  // namespace engine::sdl
