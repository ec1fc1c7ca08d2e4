/*
 * Stores the step that FixedDeltaDriver repeats every frame; a rejected delta throws before the
 * assignment, so the previous value stays.
 */
#include "engine/time/FrameDriver.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

void FixedDeltaDriver::SetDelta(double delta) {
    if (!std::isfinite(delta) || delta < 0)
        throw std::invalid_argument("frame delta must be a finite number of seconds >= 0, got " +
                                    std::to_string(delta));
    _delta = delta;
}

}  // namespace engine
