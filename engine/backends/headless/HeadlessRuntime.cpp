/*
 * Builds a runtime on the headless platform and a fixed-delta frame driver, then runs its frames
 * on demand.
 */
#include "engine/backends/headless/HeadlessRuntime.h"

namespace engine {

namespace {
RuntimeOptions MakeOptions(HeadlessOptions& options) {
    RuntimeOptions out;
    out.profileDir = options.profileDir;
    out.platform = std::make_unique<HeadlessPlatform>();
    out.frameDriver = std::make_unique<FixedDeltaDriver>(options.frameDelta);
    out.screen = options.screen;
    out.logOutput = options.logOutput;
    out.diagnosticsOutput = options.diagnosticsOutput;
    return out;
}
}  // namespace

HeadlessRuntime::HeadlessRuntime(HeadlessOptions options) : Runtime(MakeOptions(options)) {}

void HeadlessRuntime::Step(int frames) {
    // The shutdown test comes before each frame, so Step(60) ends early after a quitting frame,
    // and zero or negative counts run nothing.
    for (int i = 0; i < frames && !IsShutDown(); ++i)
        Frame();
}

void HeadlessRuntime::Step(int frames, double frameDelta) {
    SetFrameDelta(frameDelta);
    Step(frames);
}

}  // namespace engine
