#pragma once
// The headless platform: no window, no rendering. Events injected by tests and tools are queued and delivered
// in phase 2 of the next frame, in injection order.
#include <mutex>
#include <variant>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"

namespace engine {

class HeadlessPlatform final : public Platform {
public:
    std::string_view Name() const override { return "headless"; }
    void PollEvents(Runtime& runtime) override;

    // Thread-safe: a scripted-input driver may feed events from another thread.
    void InjectPointer(const PointerEvent& event);
    void InjectKey(Key key, bool down);
    void InjectScreen(const ScreenSettings& screen);
    // Like closing the window: the runtime quits after the next frame.
    void InjectClose();

private:
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct CloseEvent {};
    using Event = std::variant<PointerEvent, KeyEvent, ScreenSettings, CloseEvent>;
    std::mutex _mutex;
    std::vector<Event> _queue;
    std::vector<Event> _delivering;
};

}  // namespace engine
