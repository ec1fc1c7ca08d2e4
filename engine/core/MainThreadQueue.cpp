/*
 * Posts and counts work under the mutex that Drain holds only while swapping lists.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(Work work) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

}  // namespace engine
