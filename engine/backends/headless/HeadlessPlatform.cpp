/*
 * Collects injected events under a lock and replays them into the runtime on the thread that
 * polls.
 */
#include "engine/backends/headless/HeadlessPlatform.h"

#include "engine/core/Runtime.h"

namespace engine {

void HeadlessPlatform::PollEvents(Runtime& runtime) {
    {
        std::lock_guard lock(_mutex);
        // Only the swap is locked, so injecting during delivery cannot deadlock; such events land
        // in the other vector and wait for the next poll.
        _delivering.swap(_queue);
    }
    for (const Event& event : _delivering) {
        if (auto* pointer = std::get_if<PointerEvent>(&event)) {
            runtime.Input().FeedPointer(*pointer);
        } else if (auto* key = std::get_if<KeyEvent>(&event)) {
            runtime.Input().FeedKey(key->key, key->down);
        } else if (auto* screen = std::get_if<ScreenSettings>(&event)) {
            runtime.SetScreen(*screen);
        } else {
            // CloseEvent is the one alternative left; a new event type needs its own branch above
            // or it would quit the runtime.
            runtime.Quit();
        }
    }
    // This vector becomes the queue at the next swap, so leftovers would be delivered again.
    _delivering.clear();
}

void HeadlessPlatform::InjectPointer(const PointerEvent& event) {
    std::lock_guard lock(_mutex);
    _queue.emplace_back(event);
}

void HeadlessPlatform::InjectKey(Key key, bool down) {
    std::lock_guard lock(_mutex);
    _queue.emplace_back(KeyEvent{key, down});
}

void HeadlessPlatform::InjectScreen(const ScreenSettings& screen) {
    std::lock_guard lock(_mutex);
    _queue.emplace_back(screen);
}

void HeadlessPlatform::InjectClose() {
    std::lock_guard lock(_mutex);
    _queue.emplace_back(CloseEvent{});
}

}  // namespace engine
