#pragma once
// Platform events as the SDL window delivers them, in a plain form the runtime's input queue maps from.
//
//  PointerDown / PointerUp / PointerMove  x, y in drawable pixels, origin bottom-left, y up (high-DPI
//                                         windows report drawable pixels, not window points); `button`:
//                                         0 left, 1 right, 2 middle for the mouse, 100 + n for touch finger n
//                                         (fingers numbered in the order they went down, reused when free).
//  Scroll                                 `scroll` = wheel steps, positive away from the user; x, y: pointer.
//  KeyDown / KeyUp                        `key`, the engine's own key (engine/platform/Input.h); repeats
//                                         are dropped. Escape and the Android back key are Key::Escape,
//                                         both Enter keys Key::Return. F11 (fullscreen) is handled by the
//                                         window, not sent.
//  PadAxis                                a game controller's left stick: `button` 0 = x (right), 1 = y (up),
//                                         `x` = the position in -1…1 (a dead zone reads 0).
//  Resized                                x, y = the new drawable size in pixels.
//  Quit                                   the window was closed (or the system asked the program to quit).
//  FocusLost / FocusGained                the window lost or regained keyboard focus.
#include <cstdint>

#include "engine/platform/Input.h"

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

struct PlatformEvent {
    static constexpr int kTouchButtonBase = 100;

    PlatformEventKind kind = PlatformEventKind::PointerMove;
    float x = 0, y = 0;
    int button = 0;
    Key key = Key::Unknown;
    float scroll = 0;
};

}  // namespace engine::sdl
