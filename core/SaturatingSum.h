#pragma once
// Sums of player values (money, level number, rewards, damage) that stay inside their range instead of
// overflowing: a signed int overflow is undefined behaviour, and in practice a rich player's money turned
// negative and was saved so. A sum that hits a bound is clamped to it and logged once per call as a warning
// naming what was added ("[MGame] Money: 2147483000 + 1000 saturates at 2147483647").
#include <cstdint>
#include <limits>
#include <string_view>

namespace Tarnwick::Common::Misc::Utils {

inline constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// value + amount clamped to [low, high]; logs a warning under `what` when it had to clamp.
std::int32_t SaturatingAdd(std::int32_t value, std::int64_t amount, std::string_view what,
                           std::int32_t low = kIntMin, std::int32_t high = kIntMax);

// value clamped to [low, high] without a log line (for display: level + 1 of the largest level).
constexpr std::int32_t ClampedSum(std::int64_t sum, std::int32_t low = kIntMin, std::int32_t high = kIntMax) {
    return static_cast<std::int32_t>(sum < low ? low : sum > high ? high : sum);
}

}  // namespace Tarnwick::Common::Misc::Utils
