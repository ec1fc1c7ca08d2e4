/*
 * Plays a list of timed input events into the headless platform as the game clock reaches them.
 * Each frame first releases the keys pressed in the frame before, then passes on the due events
 * through one cursor, a click going by way of the resolver to become a tap. The cursor only moves
 * forward and stops at the first event still in the future, so the list has to be in time order.
 */
#include "app/HeadlessInputDriver.h"

#include <fmt/format.h>

#include "app/HeadlessClickResolver.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"

namespace app {

HeadlessInputDriver::HeadlessInputDriver(engine::HeadlessPlatform& platform,
                                         std::vector<ScriptedEvent> events)
    : _platform(platform), _events(std::move(events)) {
    _pendingKeyUps.reserve(8);
    _clicks.reserve(_events.size());
}

void InjectTap(engine::HeadlessPlatform& platform, engine::Vec2 point) {
    platform.InjectPointer({engine::PointerPhase::Down, 0, point, {}});
    platform.InjectPointer({engine::PointerPhase::Up, 0, point, {}});
}

void HeadlessInputDriver::OnFrameStart(engine::Runtime& runtime) {
    // Releases go in ahead of this frame's events, so a key pressed again now is seen as up, then
    // down.
    for (engine::Key key : _pendingKeyUps)
        _platform.InjectKey(key, false);
    _pendingKeyUps.clear();
    const double now = runtime.Time().GameTime();
    // With events at 0.5, 0.5 and 0.7 and the clock at 0.6, two go in and the third waits.
    while (_next < _events.size() && _events[_next].time <= now)
        Deliver(runtime, _events[_next++]);
}

void HeadlessInputDriver::Deliver(engine::Runtime& runtime, const ScriptedEvent& event) {
    if (const auto* pointer = std::get_if<ScriptedPointer>(&event.action)) {
        _platform.InjectPointer({pointer->phase, 0, pointer->position, {}});
    } else if (const auto* key = std::get_if<ScriptedKey>(&event.action)) {
        // Down and Press both push the key down, but only Press queues its own release.
        _platform.InjectKey(key->key, key->phase != ScriptedKey::Phase::Up);
        if (key->phase == ScriptedKey::Phase::Press)
            _pendingKeyUps.push_back(key->key);
    } else if (const auto* click = std::get_if<ScriptedClick>(&event.action)) {
        ClickOutcome outcome{event.time, event.line, click->path};
        const ClickResolution resolved = ResolveClick(runtime, click->path);
        if (resolved.target) {
            outcome.found = true;
            outcome.interactable = resolved.target->button && resolved.target->button->IsInteractable();
            InjectTap(_platform, resolved.target->screenPoint);
        } else {
            outcome.whyNot = resolved.whyNot;
            runtime.Diagnostics().Report(
                "input", fmt::format("scripted input line {}: click on {} at t={} missed: {}", event.line,
                                     click->path, event.time, resolved.whyNot));
        }
        _clicks.push_back(std::move(outcome));
    }
}

}  // namespace app
