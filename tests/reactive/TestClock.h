#pragma once
// A hand-driven frame clock for reactive tests: each Frame() advances the clocks and runs every slot in
// frame order (one fixed step per frame).
#include <string>
#include <utility>
#include <vector>

#include "reactive/Scheduler.h"

namespace rx::test {

class TestClock {
public:
    explicit TestClock(double dt = 0.1) : _dt(dt) {}

    Scheduler scheduler;
    FrameTimes times;
    double timeScale = 1;

    void BeginFrame() {
        times.frame += 1;
        times.timeScale = timeScale;
        times.unscaledDeltaTime = _dt;
        times.deltaTime = _dt * timeScale;
        times.unscaledTime += _dt;
        times.realTime += _dt;
        times.gameTime += _dt * timeScale;
        scheduler.BeginFrame(times);
    }
    void Frame() {
        BeginFrame();
        for (Slot s : {Slot::FrameStart, Slot::FixedBeforeSimulation, Slot::FixedAfterSimulation,
                       Slot::Update, Slot::Routines, Slot::Tweens, Slot::EndOfFrame})
            scheduler.Run(s);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

private:
    double _dt;
};

// Collects unhandled errors reported to a scheduler: (routine name, message).
struct ErrorLog {
    std::vector<std::pair<std::string, std::string>> entries;

    void Attach(Scheduler& scheduler) {
        scheduler.SetUnhandledErrorSink([this](std::string_view name, std::exception_ptr e) {
            std::string what;
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
                what = "?";
            }
            entries.emplace_back(std::string(name), what);
        });
    }
};

}  // namespace rx::test
