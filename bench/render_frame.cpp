// Time to build one frame's draw list (meshes, UI canvases, world-space UI, particles) for a busy level:
// 20 ragdolls of 11 capsules, 50 balls, sparks and a 30-element GUI screen. The GL submission is not part
// of it (bench/render_window.cpp draws it); the UI layout pass is measured apart. Counter `draws`: the GL
// draw calls the frame's plan takes (engine/render/DrawPlan.h).
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench/FigureScene.h"
#include "bench/RenderFrameScene.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/render/RenderModule.h"
#include "engine/render/UiRendering.h"
#include "engine/ui/UiModule.h"

namespace {

using namespace engine;

struct World {
    std::ostringstream log;
    HeadlessRuntime rt{Options()};
    render::RenderModule& module = rt.AddModule<render::RenderModule>();
    World() {
        render::InstallUiRendering(rt);
        wc_bench::BuildRenderFrameScene(rt);
        rt.Step(3);
        module.BuildFrame(rt);
    }
    HeadlessOptions Options() {
        HeadlessOptions o;
        o.screen = ScreenSettings::Make(540, 960, 320);
        o.logOutput = &log;
        o.diagnosticsOutput = &log;
        return o;
    }
};

void BM_BuildRenderFrame(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        w.module.BuildFrame(w.rt);
        benchmark::DoNotOptimize(w.module.Frame().Cameras().data());
    }
    const auto& f = w.module.Frame();
    std::size_t quads = 0;
    for (const auto& c : f.Canvases()) {
        quads += c.quads.size();
    }
    state.counters["meshes"] = static_cast<double>(f.Cameras()[0].meshes.size());
    state.counters["uiQuads"] = static_cast<double>(quads);
    state.counters["particles"] = static_cast<double>(f.Cameras()[0].particles.size());
    state.counters["draws"] = static_cast<double>(f.Planned()->Draws());
}
BENCHMARK(BM_BuildRenderFrame)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutPass(benchmark::State& state) {
    World w;
    auto& ui = ui::UiModule::Of(w.rt);
    for (auto _ : state) {
        ui.ForceUpdateCanvases();
    }
}
BENCHMARK(BM_UiLayoutPass)->Unit(benchmark::kMicrosecond);

void BM_WholeHeadlessFrame(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        w.rt.Step();
        w.module.BuildFrame(w.rt);
    }
}
BENCHMARK(BM_WholeHeadlessFrame)->Unit(benchmark::kMicrosecond);

// The draw list of a crowded level (bench/FigureScene.h) and the GL draw calls it becomes: `draws` counts
// every batch the window renderer issues for it, UI quads and world-space bars included.
void BM_Figures(benchmark::State& state) {
    std::ostringstream log;
    HeadlessOptions o;
    o.screen = ScreenSettings::Make(540, 960, 320);
    o.logOutput = &log;
    o.diagnosticsOutput = &log;
    HeadlessRuntime rt{std::move(o)};
    auto& module = rt.AddModule<render::RenderModule>();
    render::InstallUiRendering(rt);
    wc_bench::BuildFigureScene(rt, static_cast<int>(state.range(0)));
    rt.Step(3);
    module.BuildFrame(rt);
    for (auto _ : state) {
        module.BuildFrame(rt);
        benchmark::DoNotOptimize(module.Frame().Planned());
    }
    const render::DrawPlan& plan = *module.Frame().Planned();
    std::size_t meshes = 0;
    for (const auto& pass : module.Frame().Cameras()) {
        meshes += pass.meshes.size();
    }
    state.counters["meshes"] = static_cast<double>(meshes);
    state.counters["draws"] = static_cast<double>(plan.Draws());
    state.counters["triangles"] = static_cast<double>(plan.Triangles());
}
BENCHMARK(BM_Figures)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
