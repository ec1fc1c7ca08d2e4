/*
 * Turns one SDL event at a time into at most one engine event, with positions in drawable pixels
 * counted from the bottom left. Translate picks the case by event type and leans on small lookups
 * for keys, pad buttons and mouse buttons. The only state kept between events is the table of
 * fingers on the screen, which gives each finger a stable slot from down to up. Events must
 * therefore arrive in order: a move or up whose down was not seen is dropped.
 */
#include "engine/backends/sdl/EventTranslation.h"

namespace engine::sdl {
namespace {

Key TranslateKey(SDL_Keycode k) {
    // SDL's letter keycodes run consecutively, as do its digits, so an offset is enough: SDLK_c is
    // 2 past Key::A. This needs Key::A to Key::Z, and Num0 to Num9, to be consecutive as well.
    if (k >= SDLK_a && k <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    }
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_BACKQUOTE:
            return Key::Backquote;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_F3:
            return Key::F3;
        case SDLK_F4:
            return Key::F4;
        case SDLK_F5:
            return Key::F5;
        case SDLK_F6:
            return Key::F6;
        case SDLK_F7:
            return Key::F7;
        case SDLK_F8:
            return Key::F8;
        case SDLK_F9:
            return Key::F9;
        case SDLK_F10:
            return Key::F10;
        case SDLK_F12:
            return Key::F12;
        // F11 has no case because Translate drops it before this lookup; other unlisted keys come
        // out as Unknown.
        default:
            return Key::Unknown;
    }
}

// A gamepad arrives as the keys it stands for: A presses the main button (Return), B and Back go back, the
// d-pad moves, the shoulders hold (Up).
Key PadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        default:
            return Key::Unknown;
    }
}

// A stick reading in -1…1 with a small dead zone (sticks rarely rest at exactly 0).
float StickValue(Sint16 raw) {
    constexpr float kDeadZone = 0.2f;
    // The negative range has one more step, so each side has its own divisor and the ends reach
    // exactly -1 and 1.
    const float v = raw < 0 ? static_cast<float>(raw) / 32768.f : static_cast<float>(raw) / 32767.f;
    if (v > -kDeadZone && v < kDeadZone)
        return 0;
    const float sign = v < 0 ? -1.f : 1.f;
    // Rescales what lies beyond the dead zone to start at 0, so there is no jump at its edge: half
    // deflection gives (0.5 - 0.2) / 0.8 = 0.375.
    return sign * (sign * v - kDeadZone) / (1 - kDeadZone);
}

int MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        // The left button and the extra side buttons all count as 0.
        default:
            return 0;
    }
}

}  // namespace

// Looks for a finger already down before taking a free slot, so a repeated down keeps its slot.
// Only a down event passes allocate; -1 means an unknown finger or all ten slots taken.
int EventTranslator::FingerSlot(SDL_FingerID finger, bool allocate) {
    for (size_t i = 0; i < kMaxFingers; ++i) {
        // fingers_ keeps old ids after a release, so the used flag must be tested along with the
        // id.
        if (fingerUsed_[i] && fingers_[i] == finger) {
            return static_cast<int>(i);
        }
    }
    if (!allocate) {
        return -1;
    }
    for (size_t i = 0; i < kMaxFingers; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void EventTranslator::ReleaseFinger(SDL_FingerID finger) {
    const int slot = FingerSlot(finger, false);
    if (slot >= 0) {
        fingerUsed_[static_cast<size_t>(slot)] = false;
    }
}

std::optional<PlatformEvent> EventTranslator::Translate(const SDL_Event& e, const ScreenGeometry& g) {
    // Window points and pixels differ on high-density displays. With a 540x960 window and a
    // 1080x1920 drawable both scales are 2, and a click at (100, 200) becomes (200, 1520). The
    // window size must not be 0.
    const float sx = static_cast<float>(g.drawableWidth) / static_cast<float>(g.windowWidth);
    const float sy = static_cast<float>(g.drawableHeight) / static_cast<float>(g.windowHeight);
    // Window points (top-left origin) to drawable pixels with a bottom-left origin.
    const auto fromWindow = [&](PlatformEvent& p, float x, float y) {
        p.x = x * sx;
        p.y = static_cast<float>(g.drawableHeight) - y * sy;
    };
    PlatformEvent p;
    switch (e.type) {
        case SDL_QUIT:
            p.kind = PlatformEventKind::Quit;
            return p;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    p.kind = PlatformEventKind::Quit;
                    return p;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    p.kind = PlatformEventKind::Resized;
                    p.x = static_cast<float>(g.drawableWidth);
                    p.y = static_cast<float>(g.drawableHeight);
                    return p;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    p.kind = PlatformEventKind::FocusLost;
                    return p;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    p.kind = PlatformEventKind::FocusGained;
                    return p;
                default:
                    return std::nullopt;
            }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;  // the finger events report touches themselves
            }
            p.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventKind::PointerDown : PlatformEventKind::PointerUp;
            p.button = MouseButton(e.button.button);
            fromWindow(p, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            return p;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            p.kind = PlatformEventKind::PointerMove;
            // A move names the held button, right before middle; with neither held it reports 0,
            // the left button's number.
            p.button = (e.motion.state & SDL_BUTTON_RMASK) ? 1 : (e.motion.state & SDL_BUTTON_MMASK) ? 2 : 0;
            fromWindow(p, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            return p;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            p.kind = PlatformEventKind::Scroll;
            // preciseY carries fractions of a step from smooth-scrolling devices; the whole steps
            // are used when it is 0.
            const float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            p.scroll = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
            int mx = 0, my = 0;
            // The pointer's place comes from SDL's mouse state, in window points, and is converted
            // like a click.
            SDL_GetMouseState(&mx, &my);
            fromWindow(p, static_cast<float>(mx), static_cast<float>(my));
            return p;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) {
                return std::nullopt;  // more fingers than we track, or a finger we never saw go down
            }
            p.kind = e.type == SDL_FINGERDOWN ? PlatformEventKind::PointerDown
                     : e.type == SDL_FINGERUP ? PlatformEventKind::PointerUp
                                              : PlatformEventKind::PointerMove;
            // The slot keeps touches apart from each other and from mouse buttons: the finger in
            // slot 1 reports base + 1.
            p.button = PlatformEvent::kTouchButtonBase + slot;
            // Touch coordinates are normalised to the window, top-left origin.
            p.x = e.tfinger.x * static_cast<float>(g.drawableWidth);
            p.y = (1.f - e.tfinger.y) * static_cast<float>(g.drawableHeight);
            // Freed only after the event has taken its slot number; the next finger down can then
            // reuse it.
            if (e.type == SDL_FINGERUP) {
                ReleaseFinger(e.tfinger.fingerId);
            }
            return p;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            p.kind =
                e.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp;
            p.key = PadButton(e.cbutton.button);
            // Unmapped pad buttons are dropped, while unmapped keyboard keys below go out as
            // Key::Unknown.
            if (p.key == Key::Unknown)
                return std::nullopt;
            return p;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                return std::nullopt;
            p.kind = PlatformEventKind::PadAxis;
            // For an axis event the button field holds the axis, 0 for x and 1 for y.
            p.button = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
            p.x = StickValue(e.caxis.value) * (p.button == 1 ? -1.f : 1.f);  // SDL's y points down
            return p;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is filtered out, so a held key gives one down and one up.
            if (e.key.repeat != 0 || e.key.keysym.sym == SDLK_F11) {
                return std::nullopt;
            }
            p.kind = e.type == SDL_KEYDOWN ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp;
            p.key = TranslateKey(e.key.keysym.sym);
            return p;
        default:
            return std::nullopt;
    }
}

}  // namespace engine::sdl
