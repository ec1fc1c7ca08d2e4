#pragma once
// Work posted to the main thread by workers (web GET completion, file export). Post is thread-safe; the frame
// loop drains the queue in phase 1, in posting order. Work posted while draining runs in the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Work = std::function<void()>;

    void Post(Work work);
    std::size_t PendingCount() const;

    // Runs everything posted before the call; `onError` gets each exception that escapes a work item.
    template <class OnError>
    void Drain(OnError&& onError) {
        {
            std::lock_guard lock(_mutex);
            _running.swap(_pending);
        }
        for (auto& work : _running) {
            try {
                work();
            } catch (...) {
                onError(std::current_exception());
            }
        }
        _running.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Work> _pending;
    std::vector<Work> _running;
};

}  // namespace engine
