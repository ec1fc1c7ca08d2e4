/*
 * Collects raw pointer and key events into the state that game code polls during a frame.
 * BeginFrame has to run before the frame's feeds: it drops old events and key edges and notes the
 * pointer's position and held buttons. The feed methods then update that state, and CapturePointer
 * can roll the pointer part back to what was noted.
 */
#include "engine/platform/Input.h"

namespace engine {

void InputState::BeginFrame() {
    _events.clear();
    _down.fill(false);
    _up.fill(false);
    _anyDown = false;
    _pointerAtFrameStart = _pointer;
    _heldAtFrameStart = _pointersHeld;
    _captured = false;
    // Fed after the values above are noted, so a queued press counts as made in this frame and
    // CapturePointer can undo it.
    for (const PointerEvent& event : _synthetic)
        FeedPointer(event);
    _synthetic.clear();
}

void InputState::CapturePointer() {
    _captured = true;
    std::uint32_t held = _heldAtFrameStart;
    Vec2 pointer = _pointerAtFrameStart;
    std::size_t kept = 0;
    for (const PointerEvent& event : _events) {
        const bool tracked = event.button >= 0 && event.button < 32;
        const std::uint32_t bit = tracked ? 1u << event.button : 0u;
        // With only button 0 held at frame start, the events Down 1, Up 0, Up 1 leave just Up 0; a
        // second Up 0 would find its bit cleared and be dropped.
        if (event.phase == PointerPhase::Up && (held & bit) != 0) {
            held &= ~bit;
            pointer = event.position;
            _events[kept++] = event;
        }
    }
    _events.resize(kept);
    _pointersHeld = held;
    _pointer = pointer;
}

void InputState::FeedPointer(const PointerEvent& event) {
    _events.push_back(event);
    if (event.phase != PointerPhase::Scroll)
        _pointer = event.position;
    // Shifting a 32-bit value by 32 or more is undefined, so such buttons are listed as events but
    // never count as held.
    if (event.button < 0 || event.button >= 32)
        return;
    const std::uint32_t bit = 1u << event.button;
    if (event.phase == PointerPhase::Down)
        _pointersHeld |= bit;
    else if (event.phase == PointerPhase::Up)
        _pointersHeld &= ~bit;
}

bool InputState::IsPointerHeld(int button) const {
    return button >= 0 && button < 32 && (_pointersHeld & (1u << button)) != 0;
}

void InputState::FeedKey(Key key, bool down) {
    const std::size_t i = Index(key);
    if (i == 0)
        return;
    if (down) {
        // A repeated down for a key already held raises no new edge.
        if (!_held[i]) {
            _down[i] = true;
            _anyDown = true;
        }
        _held[i] = true;
    } else {
        if (_held[i])
            _up[i] = true;
        _held[i] = false;
    }
}

}  // namespace engine
