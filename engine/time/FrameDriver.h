#pragma once
// Where a frame's real delta comes from: the wall clock (the window build) or a fixed step (headless runs and
// tests, exactly repeatable).
#include <chrono>

namespace engine {

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Real seconds since the previous frame (since the driver was created, for the first frame).
    virtual double NextRealDelta() = 0;
};

class RealClockDriver final : public FrameDriver {
public:
    RealClockDriver() : _last(std::chrono::steady_clock::now()) {}
    double NextRealDelta() override {
        const auto now = std::chrono::steady_clock::now();
        const double delta = std::chrono::duration<double>(now - _last).count();
        _last = now;
        return delta;
    }

private:
    std::chrono::steady_clock::time_point _last;
};

class FixedDeltaDriver final : public FrameDriver {
public:
    static constexpr double kDefaultDelta = 1.0 / 60.0;
    explicit FixedDeltaDriver(double delta = kDefaultDelta) { SetDelta(delta); }
    // Throws std::invalid_argument for a negative or non-finite delta.
    void SetDelta(double delta);
    double Delta() const { return _delta; }
    double NextRealDelta() override { return _delta; }

private:
    double _delta = kDefaultDelta;
};

}  // namespace engine
