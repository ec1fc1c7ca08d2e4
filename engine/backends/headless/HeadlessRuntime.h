#pragma once
// A runtime for tests and tools: the headless platform and a fixed frame delta (default 1/60 s), so runs are
// exactly repeatable.
//
//   engine::HeadlessRuntime rt;
//   auto& obj = rt.CreateObject("Player");
//   obj.AddComponent<Mover>();
//   rt.InjectPointer({engine::PointerPhase::Down, 0, {540, 300}});
//   rt.Step(60);  // one second of frames; the pointer event arrives in phase 2 of the first
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/time/FrameDriver.h"

namespace engine {

struct HeadlessOptions {
    double frameDelta = FixedDeltaDriver::kDefaultDelta;
    ScreenSettings screen;
    std::filesystem::path profileDir;
    std::ostream* logOutput = nullptr;
    std::ostream* diagnosticsOutput = nullptr;
    // Tests are repeatable by default: a fixed seed unless one is given.
    std::optional<std::uint64_t> seed = 1;
};

class HeadlessRuntime : public Runtime {
public:
    explicit HeadlessRuntime(HeadlessOptions options = {});

    // Steps `frames` frames (fewer if the runtime quits meanwhile; it shuts down after the quitting frame).
    void Step(int frames = 1);
    // Steps with another frame delta from now on.
    void Step(int frames, double frameDelta);
    void SetFrameDelta(double frameDelta) { FixedDriver().SetDelta(frameDelta); }
    double FrameDelta() { return FixedDriver().Delta(); }

    // Delivered in phase 2 of the next stepped frame.
    void InjectPointer(const PointerEvent& event) { Headless().InjectPointer(event); }
    void InjectKey(Key key, bool down) { Headless().InjectKey(key, down); }
    void InjectScreen(const ScreenSettings& screen) { Headless().InjectScreen(screen); }
    void InjectClose() { Headless().InjectClose(); }
    HeadlessPlatform& Headless() { return static_cast<HeadlessPlatform&>(GetPlatform()); }

private:
    FixedDeltaDriver& FixedDriver() { return static_cast<FixedDeltaDriver&>(Driver()); }
};

}  // namespace engine
