// SDL events become PlatformEvents in drawable pixels with a bottom-left origin.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/EventTranslation.h"

namespace {

using namespace engine::sdl;

// Feeds hand-built SDL events to an EventTranslator and checks the PlatformEvent that comes back,
// or that none does for input that must be dropped. Three tests call Translate directly with a
// fixed geometry; the last pushes events onto SDL's queue and reads them back through a real
// window. The translator remembers which fingers are down, so the order of calls within a test
// matters and each direct test starts with a fresh one.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(EventTranslation, PointerCoordinatesFlipAndScaleToDrawablePixels) {
    EventTranslator t;
    // The drawable is twice the window's size, so a click at (10, 20) becomes x = 10 * 2 = 20 and
    // y = 1920 - 20 * 2 = 1880.
    const ScreenGeometry hiDpi{540, 960, 1080, 1920};
    struct Case {
        SDL_Event event;
        PlatformEventKind kind;
        float x, y;
        int button;
    };
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // SDL gives touch positions as fractions of the window: 0.25 * 1080 = 270, and (1 - 0.75) *
    // 1920 = 480 after the flip.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    const Case cases[] = {
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), PlatformEventKind::PointerDown, 20, 1880,
         0},
        {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 960), PlatformEventKind::PointerUp, 0, 0, 1},
        {finger, PlatformEventKind::PointerDown, 270, 480, PlatformEvent::kTouchButtonBase},
    };
    for (const Case& c : cases) {
        const std::optional<PlatformEvent> p = t.Translate(c.event, hiDpi);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->kind, c.kind);
        EXPECT_FLOAT_EQ(p->x, c.x);
        EXPECT_FLOAT_EQ(p->y, c.y);
        EXPECT_EQ(p->button, c.button);
    }
}

TEST(EventTranslation, FingersGetStableSlotsAndTouchMiceAreDropped) {
    EventTranslator t;
    const ScreenGeometry g{100, 100, 100, 100};
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    // The button carries the finger's slot, not its SDL id: id 5 gets 100 and id 9 gets 101.
    EXPECT_EQ(t.Translate(e, g)->button, 100);
    e.tfinger.fingerId = 9;
    EXPECT_EQ(t.Translate(e, g)->button, 101);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 5;
    // The release still reports the slot its press had, so the two can be paired; only then is the
    // slot free.
    EXPECT_EQ(t.Translate(e, g)->button, 100);
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 11;
    EXPECT_EQ(t.Translate(e, g)->button, 100) << "a freed slot is reused";
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = 42;
    EXPECT_FALSE(t.Translate(e, g)) << "a finger that never went down";

    SDL_Event synthetic = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    // SDL can also report a touch as a mouse event with this id; passing both on would count one
    // tap twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(t.Translate(synthetic, g));
}

TEST(EventTranslation, KeysAndWindowEvents) {
    EventTranslator t;
    const ScreenGeometry g{100, 100, 100, 100};
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_EQ(t.Translate(key, g)->key, engine::Key::Escape);
    key.key.keysym.sym = SDLK_q;
    const auto letter = t.Translate(key, g);
    EXPECT_EQ(letter->key, engine::Key::Q);
    key.key.repeat = 1;
    EXPECT_FALSE(t.Translate(key, g)) << "repeats are dropped";
    // Cleared so that the next drop is due to F11 itself and not to the repeat flag.
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_F11;
    EXPECT_FALSE(t.Translate(key, g)) << "fullscreen is the window's";

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(t.Translate(close, g)->kind, PlatformEventKind::Quit);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2;
    EXPECT_FLOAT_EQ(t.Translate(wheel, g)->scroll, -2);
}

TEST(EventTranslation, PushedEventsArriveThroughTheWindow) {
    WC_OPEN_WINDOW_OR_SKIP(window, 200, 300);
    const ScreenGeometry g = window->Geometry();
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 100);
    down.button.windowID = SDL_GetWindowID(window->Native());
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);

    std::vector<PlatformEvent> events;
    // The click queued ahead of the quit must still be delivered, although the return value is
    // false.
    EXPECT_FALSE(window->PollEvents(events)) << "a quit request ends the loop";
    // Found by kind because opening the window may queue events of its own first.
    const auto pointer = std::find_if(events.begin(), events.end(), [](const PlatformEvent& e) {
        return e.kind == PlatformEventKind::PointerDown;
    });
    ASSERT_NE(pointer, events.end());
    // Taken from the live geometry, since the display decides the drawable size; at scale 1 the
    // click lands at (50, 200).
    const float scale = static_cast<float>(g.drawableWidth) / static_cast<float>(g.windowWidth);
    EXPECT_FLOAT_EQ(pointer->x, 50 * scale);
    EXPECT_FLOAT_EQ(pointer->y, static_cast<float>(g.drawableHeight) - 100 * scale);
    EXPECT_EQ(events.back().kind, PlatformEventKind::Quit);
}

}  // namespace
