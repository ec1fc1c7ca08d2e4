// Cost of the per-frame dispatch: 10,000 components with a frame update, one frame per iteration. The
// reported per-component figure is the frame's time divided by the component count; the empty-frame case
// shows the fixed overhead of a frame without components.
#include <benchmark/benchmark.h>

#include "engine/backends/headless/HeadlessRuntime.h"

namespace {

class Spinner final : public engine::Component {
    ENGINE_TYPE(Spinner, engine::Component)

public:
    void Update() override { ++ticks; }
    std::uint64_t ticks = 0;
};

class Idle final : public engine::Component {
    ENGINE_TYPE(Idle, engine::Component)
};

void BM_FrameUpdates(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::HeadlessOptions options;
    options.frameDelta = 0.01;  // a fixed step every other frame, as in a 100 Hz loop
    engine::HeadlessRuntime rt(options);
    for (int i = 0; i < count; ++i) {
        auto& o = rt.CreateObject("Spinner");
        o.AddComponent<Spinner>();
        o.AddComponent<Idle>();  // costs nothing per frame
    }
    rt.Step(2);
    for (auto _ : state)
        rt.Step();
    // Seconds per component update (shown with an SI prefix: "4.2n" is 4.2 ns).
    state.counters["per_update"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    engine::HeadlessRuntime rt;
    rt.Step(2);
    for (auto _ : state)
        rt.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
