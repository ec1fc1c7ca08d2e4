#pragma once
// Wall-clock readings for names that must sort by creation time (screenshots, exports).
namespace Tarnwick::Common::Misc::Utils::Time {

// Seconds from 0001-01-01 00:00 (the proleptic Gregorian calendar's first day) to the current local time.
double SecondsNow();

}  // namespace Tarnwick::Common::Misc::Utils::Time
