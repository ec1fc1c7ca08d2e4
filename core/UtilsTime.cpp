/*
 * Gives the local wall-clock time as one count of seconds, by moving a UTC reading to an earlier
 * origin and adding the zone's offset.
 */
#include "core/UtilsTime.h"

#include <chrono>
#include <ctime>

namespace Tarnwick::Common::Misc::Utils::Time {

namespace {
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr double kDaysBeforeUnixEpoch = 719162;
}  // namespace

double SecondsNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double unixSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    // tm_gmtoff is the number of seconds east of UTC, 7200 at UTC+2. The fraction of a second
    // survives because unixSeconds comes from now, not from the whole seconds.
    return kDaysBeforeUnixEpoch * 86400.0 + unixSeconds + static_cast<double>(local.tm_gmtoff);
}

}  // namespace Tarnwick::Common::Misc::Utils::Time
