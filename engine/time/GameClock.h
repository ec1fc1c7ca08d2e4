#pragma once
// The clocks of one runtime: game time (scaled), unscaled time, real time since start-up, the time scale, the
// fixed step and the frame count. Inside the fixed steps of a frame, game time and delta read the fixed clock
// (it advances one fixed step per step), as physics callbacks expect.
//
// Per frame: the real delta is clamped to kMaxDelta (1/3 s); the unscaled delta is the clamped delta, the
// game delta the clamped delta times the time scale. Real time advances by the unclamped delta. The smoothed
// delta is an exponential average (weight kSmoothing) of the unscaled delta, starting at the first frame's
// value.
#include <cstdint>

#include "reactive/Scheduler.h"

namespace engine {

class GameClock {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxDelta = 1.0 / 3.0;
    static constexpr double kSmoothing = 0.2;

    // --- what game code reads -----------------------------------------------------------------------------
    double GameTime() const { return _now.gameTime; }
    double DeltaTime() const { return _now.deltaTime; }
    double UnscaledTime() const { return _now.unscaledTime; }
    double UnscaledDeltaTime() const { return _now.unscaledDeltaTime; }
    double RealTime() const { return _now.realTime; }
    double RealDeltaTime() const { return _realDelta; }
    double SmoothDeltaTime() const { return _smoothDelta; }
    double FixedDeltaTime() const { return kFixedStep; }
    // Time of the latest fixed step (multiples of the fixed step).
    double FixedTime() const { return static_cast<double>(_fixedSteps) * kFixedStep; }
    std::int64_t FrameCount() const { return _now.frame; }
    double TimeScale() const { return _frame.timeScale; }
    // Takes effect from the next frame's delta. Throws std::invalid_argument for a negative or non-finite
    // scale; 0 stops game time (and fixed steps).
    void SetTimeScale(double scale);
    bool InFixedStep() const { return _inFixedStep; }
    // The times as the scheduler sees them right now (the fixed clock inside fixed steps).
    const rx::FrameTimes& Times() const { return _now; }

    // --- driven by the frame loop -------------------------------------------------------------------------
    void BeginFrame(double realDelta);
    // True when another fixed step is due; then EnterFixedStep advances the fixed clock to it.
    bool FixedStepDue() const;
    void EnterFixedStep();
    void LeaveFixedSteps();

private:
    rx::FrameTimes _frame;  // the frame's own times
    rx::FrameTimes _now;    // what is read now (frame or fixed clock)
    double _realDelta = 0;
    double _smoothDelta = 0;
    double _pendingScale = 1;
    std::int64_t _fixedSteps = 0;
    bool _inFixedStep = false;
};

}  // namespace engine
