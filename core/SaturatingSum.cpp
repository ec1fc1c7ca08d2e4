/*
 * Adds in 64 bits, clamps through ClampedSum and logs only when clamping changed the sum.
 */
#include "core/SaturatingSum.h"

#include <string>

#include "core/OrvelLog.h"

namespace Tarnwick::Common::Misc::Utils {

std::int32_t SaturatingAdd(std::int32_t value, std::int64_t amount, std::string_view what, std::int32_t low,
                           std::int32_t high) {
    // The 64-bit sum holds what an int32 cannot: 2147483000 + 1000 is 2147484000 here, then clamps
    // to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    const std::int32_t clamped = ClampedSum(sum, low, high);
    if (clamped != sum) {
        Orvel::Utils::OrvelLog::LogWarning(std::string(what) + ": " + std::to_string(value) + " + " +
                                           std::to_string(amount) + " saturates at " +
                                           std::to_string(clamped));
    }
    return clamped;
}

}  // namespace Tarnwick::Common::Misc::Utils
