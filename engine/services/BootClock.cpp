/*
 * Reads the time since boot from the injected source if there is one, otherwise from the system,
 * where a failed read throws.
 */
#include "engine/services/BootClock.h"

#include <time.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

std::int64_t BootClock::SystemMilliseconds() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        throw std::runtime_error(std::string("CLOCK_BOOTTIME is not available: ") + std::strerror(errno));
    // Rounds down: 1,999,999 ns add 1 ms.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::int64_t BootClock::Milliseconds() const {
    return _source ? _source() : SystemMilliseconds();
}

}  // namespace engine
