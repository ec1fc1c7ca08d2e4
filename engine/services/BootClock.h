#pragma once
// Time since the device booted, sleep and suspend included (CLOCK_BOOTTIME), for code that measures how
// long the player was away. Unlike the wall clock it never jumps when the user changes the date; unlike
// the monotonic clock it keeps counting while the machine sleeps. A source can be injected (the headless
// runtime and tests drive it).
#include <cstdint>
#include <functional>

namespace engine {

class BootClock {
public:
    using Source = std::function<std::int64_t()>;  // milliseconds since boot

    BootClock() = default;
    explicit BootClock(Source source) : _source(std::move(source)) {}

    std::int64_t Milliseconds() const;
    double Seconds() const { return static_cast<double>(Milliseconds()) / 1000.0; }

    // The system's own clock, without any injected source.
    static std::int64_t SystemMilliseconds();

private:
    Source _source;
};

}  // namespace engine
