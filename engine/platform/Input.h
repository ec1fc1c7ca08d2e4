#pragma once
// Input state of one frame, fed by the platform backend in phase 2: pointer events (positions in pixels,
// origin bottom-left, y up) and key state (down this frame / held / up this frame). Escape is the back key.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class PointerPhase : std::uint8_t { Down, Move, Up, Scroll };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int button = 0;  // 0: primary (left button or touch), 1: secondary, 2: middle; touches use 0..9
    Vec2 position;   // pixels, origin bottom-left, y up
    Vec2 scroll;     // for Scroll: wheel steps, y up
};

enum class Key : std::uint16_t {
    Unknown = 0,
    Escape,  // the back key
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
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
    F11,
    F12,
    Backquote,  // the developer console key
    Count
};

class InputState {
public:
    InputState() {
        _events.reserve(64);
        _synthetic.reserve(8);
    }

    // --- fed by the platform
    // -------------------------------------------------------------------------------- Starts a new frame:
    // forgets last frame's events and down/up edges (held keys stay held).
    void BeginFrame();
    void FeedPointer(const PointerEvent& event);
    void FeedKey(Key key, bool down);
    // A pointer event from a program acting as the player (the built-in autoplay): queued now and fed at
    // the start of the next platform-event pass, before the platform's own events, so it reaches the
    // event system and the game exactly as a touch would, whatever the backend.
    void QueueSyntheticPointer(const PointerEvent& event) { _synthetic.push_back(event); }
    // Hides this frame's pointer events from everything that reads input after the call: an overlay (the
    // debug GUI) owns the pointer this frame. Releases of buttons that were held when the frame began are
    // kept, so no reader is left with a press it never hears the end of; otherwise the pointer position and
    // the held buttons stay as they were when the frame began.
    void CapturePointer();
    bool PointerCaptured() const { return _captured; }

    // --- read by game code
    // ------------------------------------------------------------------------------------
    std::span<const PointerEvent> PointerEvents() const { return _events; }
    Vec2 PointerPosition() const { return _pointer; }
    bool IsPointerHeld(int button = 0) const;
    bool GetKeyDown(Key key) const { return Index(key) && _down[Index(key)]; }
    bool GetKey(Key key) const { return Index(key) && _held[Index(key)]; }
    bool GetKeyUp(Key key) const { return Index(key) && _up[Index(key)]; }
    bool BackPressed() const { return GetKeyDown(Key::Escape); }
    bool AnyKeyDown() const { return _anyDown; }

private:
    static std::size_t Index(Key key) {
        const auto i = static_cast<std::size_t>(key);
        return i < static_cast<std::size_t>(Key::Count) ? i : 0;
    }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::vector<PointerEvent> _events;
    std::vector<PointerEvent> _synthetic;
    Vec2 _pointer;
    std::uint32_t _pointersHeld = 0;
    Vec2 _pointerAtFrameStart;
    std::uint32_t _heldAtFrameStart = 0;
    bool _captured = false;
    std::array<bool, kKeys> _held{};
    std::array<bool, kKeys> _down{};
    std::array<bool, kKeys> _up{};
    bool _anyDown = false;
};

}  // namespace engine
