// The window frame of a crowded level: the figure scene (bench/FigureScene.h) drawn by the GL renderer into a
// hidden 540 x 960 window without vertical sync, one whole runtime frame per iteration (the frame list built,
// drawn, the buffers swapped) and glFinish, so the time is the GPU's too. Needs a display: run it under
// `xvfb-run -a -s "-screen 0 1280x1024x24"`. Counters of the last frame: `draws` (GL draw calls),
// `triangles` (what those draws rasterised) and `meshes` (mesh instances among them).
// WC_RENDER_WINDOW_SHOT=FILE saves the last frame as a PNG, to compare two renderers' pictures.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/FigureScene.h"
#include "engine/backends/sdl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderModule.h"
#include "engine/render/UiRendering.h"

namespace {

using namespace engine;

void BM_WindowFrame(benchmark::State& state) {
    sdl::WindowOptions wo;
    wo.width = 540;
    wo.height = 960;
    wo.hidden = true;
    wo.vsync = false;
    wo.resizable = false;
    sdl::WindowResult opened = sdl::SdlWindow::Open(wo);
    if (!opened.window) {
        state.SkipWithError(("no window: " + opened.error).c_str());
        return;
    }
    auto gl = std::make_unique<sdl::GlRenderBackend>();
    sdl::GlRenderer& renderer = gl->Renderer();
    auto platform = std::make_unique<sdl::SdlPlatform>(*opened.window, std::filesystem::path{}, false);
    platform->SetRenderer(&renderer);
    sdl::SdlPlatform& sdlPlatform = *platform;
    RuntimeOptions o;
    o.screen = platform->CurrentScreen();
    o.platform = std::move(platform);
    auto rt = std::make_unique<Runtime>(std::move(o));
    rt->AddModule<render::RenderModule>(std::move(gl));
    render::InstallUiRendering(*rt);
    wc_bench::BuildFigureScene(*rt, static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i) {  // uploads, layout, the driver's first-use work
        rt->Frame();
    }
    glFinish();
    for (auto _ : state) {
        rt->Frame();
        glFinish();
    }
    if (const char* shot = std::getenv("WC_RENDER_WINDOW_SHOT"); shot != nullptr && *shot != 0) {
        sdlPlatform.RequestScreenshot(shot);
        rt->Frame();
    }
    state.counters["draws"] = static_cast<double>(renderer.Stats().draws);
    state.counters["triangles"] = static_cast<double>(renderer.Stats().triangles);
    state.counters["meshes"] = static_cast<double>(renderer.Stats().meshes);
    rt.reset();  // GL objects go before the context
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
