/*
 * Validates a vibration request, stamps it with the injected clock, stores it in a ring and then
 * passes it to the device hook if one is set.
 */
#include "engine/services/Haptics.h"

#include <stdexcept>

#include <fmt/core.h>

namespace engine {

// A capacity of 0 becomes 1 because the ring size is a divisor in the index arithmetic.
Haptics::Haptics(Clock clock, std::size_t historyCapacity)
    : _clock(std::move(clock)), _ring(historyCapacity == 0 ? 1 : historyCapacity) {
    if (!_clock)
        throw std::invalid_argument("Haptics needs a clock");
}

void Haptics::Vibrate(int durationMs, int amplitude) {
    if (durationMs <= 0)
        throw std::invalid_argument(fmt::format("vibration duration must be > 0 ms, got {}", durationMs));
    if (amplitude < -1 || amplitude > 255)
        throw std::invalid_argument(
            fmt::format("vibration amplitude must be 0..255 or -1 (default), got {}", amplitude));
    const HapticPulse pulse{_clock(), durationMs, amplitude};
    _ring[_total % _ring.size()] = pulse;
    ++_total;
    if (_hook)
        _hook(pulse);
}

std::vector<HapticPulse> Haptics::Pulses() const {
    const std::size_t capacity = _ring.size();
    const std::size_t count = _total < capacity ? static_cast<std::size_t>(_total) : capacity;
    std::vector<HapticPulse> result;
    result.reserve(count);
    // With capacity 4 and 6 pulses so far, i runs from 2 to 5 and reads slots 2, 3, 0, 1.
    for (std::uint64_t i = _total - count; i < _total; ++i)
        result.push_back(_ring[i % capacity]);
    return result;
}

}  // namespace engine
