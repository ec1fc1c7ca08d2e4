#pragma once
// The engine module that plays scripted input into a headless runtime. In phase 1 of each frame (after the
// clocks advanced) it injects every event whose time "t" has been reached on the game clock, so the
// platform delivers them in phase 2 of that same frame, exactly as a player's events would arrive.
//
// - pointer events go in as they are;
// - a key press goes down in its frame and up in the next;
// - a click is resolved at its time (HeadlessClickResolver) and becomes a pointer down and up at the centre
//   of the target's rectangle in that frame. A button that is not interactable yet hears the tap and
//   ignores it, as it would for a player. A click whose target cannot be found injects nothing and is
//   reported on the diagnostics channel and in the run report.
// Every click's outcome is kept for the report.
#include <string>
#include <vector>

#include "app/ScriptedInput.h"
#include "engine/core/EngineModule.h"

namespace engine {
class HeadlessPlatform;
}

namespace app {

struct ClickOutcome {
    double time = 0;
    int line = 0;
    std::string path;
    bool found = false;
    bool interactable = false;  // the target had an interactable button when it was tapped
    std::string whyNot;
};

class HeadlessInputDriver final : public engine::EngineModule {
public:
    HeadlessInputDriver(engine::HeadlessPlatform& platform, std::vector<ScriptedEvent> events);

    std::string_view ModuleName() const override { return "scripted input"; }
    void OnFrameStart(engine::Runtime& runtime) override;

    bool Finished() const { return _next == _events.size() && _pendingKeyUps.empty(); }
    std::size_t Delivered() const { return _next; }
    const std::vector<ClickOutcome>& Clicks() const { return _clicks; }

private:
    void Deliver(engine::Runtime& runtime, const ScriptedEvent& event);

    engine::HeadlessPlatform& _platform;
    std::vector<ScriptedEvent> _events;
    std::size_t _next = 0;
    std::vector<engine::Key> _pendingKeyUps;
    std::vector<ClickOutcome> _clicks;
};

// Taps the screen point: a primary pointer down and up, delivered in phase 2 of the next frame.
void InjectTap(engine::HeadlessPlatform& platform, engine::Vec2 point);

}  // namespace app
