#include "engine/time/GameClock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

void GameClock::SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0)
        throw std::invalid_argument("time scale must be a finite number >= 0, got " + std::to_string(scale));
    _pendingScale = scale;
    _frame.timeScale = scale;
    _now.timeScale = scale;
}

void GameClock::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    const double clamped = std::min(realDelta, kMaxDelta);
    _realDelta = realDelta;
    _frame.frame += 1;
    _frame.timeScale = _pendingScale;
    _frame.unscaledDeltaTime = clamped;
    _frame.deltaTime = clamped * _frame.timeScale;
    _frame.unscaledTime += clamped;
    _frame.gameTime += _frame.deltaTime;
    _frame.realTime += realDelta;
    _smoothDelta = _frame.frame == 1 ? clamped : _smoothDelta + (clamped - _smoothDelta) * kSmoothing;
    _now = _frame;
    _inFixedStep = false;
}

bool GameClock::FixedStepDue() const {
    // Counting whole steps keeps the fixed clock on exact multiples; the tolerance absorbs the rounding of
    // the summed frame deltas (3 frames of 1/150 s make one step).
    return static_cast<double>(_fixedSteps + 1) * kFixedStep <= _frame.gameTime + 1e-9;
}

void GameClock::EnterFixedStep() {
    ++_fixedSteps;
    _inFixedStep = true;
    _now = _frame;
    _now.gameTime = FixedTime();
    _now.deltaTime = kFixedStep;
}

void GameClock::LeaveFixedSteps() {
    _inFixedStep = false;
    _now = _frame;
}

}  // namespace engine
