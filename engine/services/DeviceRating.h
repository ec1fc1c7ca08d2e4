#pragma once
// The device performance rating: a short, real measurement turned into one average score, made at most once
// per service (the quality manager asks on the first start only). The measurement runs a fixed amount of
// work the game actually does — a small Bullet pile stepped a fixed number of times and a batch of 4x4
// matrix products — three times, and scores each run as work units per second of wall-clock time divided
// by 1000; the average of the runs is the score. The whole measurement stays well under a second on any
// machine that can run the game (about 20-60 ms on a desktop in an optimised build).
//
// 0 means "no rating could be made": the measurement threw, or the clock did not advance. Score bands
// (which score means which quality level) are authored content, not part of this service.
//
// A source can be injected (tests, tools): it replaces the measurement and is still called only once.
#include <functional>
#include <optional>

namespace engine {

class DeviceRating {
public:
    using Source = std::function<float()>;

    DeviceRating() = default;
    explicit DeviceRating(Source source) : _source(std::move(source)) {}

    // The score, measured on the first call and remembered; 0 when no rating could be made.
    float AverageScore();
    bool HasMeasured() const { return _score.has_value(); }
    int Measurements() const { return _measurements; }

    // One measurement of this machine, not remembered (benchmarks, diagnostics).
    static float MeasureSystem();

private:
    Source _source;
    std::optional<float> _score;
    int _measurements = 0;
};

}  // namespace engine
