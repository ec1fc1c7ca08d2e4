// Start-up time of the headless game: wall-clock from the start of the session (the process's own start-up
// work: profile checks, type registration, content root, the loading scene) to the lobby shown, i.e. the
// LobbyScreen live on the GUI stack and the fade cover fully out. "Without the fades" leaves out the wall
// time of the frames in which the cover is fading (its alpha strictly between 0 and 1): what start-up would
// cost if the two 1-second fades were instant.
//
// Counters: to_lobby_ms, to_lobby_without_fades_ms, frames (to the lobby). A run that never shows the lobby
// within the cap is reported as an error.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/HeadlessClickResolver.h"
#include "app/HeadlessSession.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/ui/CanvasGroup.h"
#include "gui/canvases/StaticCanvas.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrameCap = 60 * 30;

std::filesystem::path ContentRoot() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

float CoverAlpha(engine::Runtime& rt) {
    const auto* canvas = rt.FindObjectOfType<Orvel::Gui::Canvases::StaticCanvas>();
    const auto* cover = canvas ? canvas->FadeCanvasGroup() : nullptr;
    return cover ? cover->Alpha() : 0.f;
}

void BM_StartupToLobby(benchmark::State& state) {
    double total = 0, withoutFades = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto profile =
            std::filesystem::temp_directory_path() / ("wc-startup-" + std::to_string(::getpid()));
        std::filesystem::remove_all(profile);
        app::Options options;
        options.mode = app::Mode::Headless;
        options.profileDir = profile.string();
        options.contentDir = ContentRoot().string();
        options.seed = 1;
        std::ostringstream errors;
        const auto start = Clock::now();
        app::HeadlessSession session(options, errors);
        if (session.Prepare() != 0) {
            state.SkipWithError(errors.str().c_str());
            return;
        }
        double fading = 0;
        bool shown = false;
        for (frames = 0; frames < kFrameCap && !session.Runtime().IsShutDown(); ++frames) {
            const auto before = Clock::now();
            session.Step();
            const float alpha = CoverAlpha(session.Runtime());
            if (alpha > 0 && alpha < 1)
                fading += std::chrono::duration<double>(Clock::now() - before).count();
            if (app::FindLiveController(session.Runtime(), "LobbyScreen") && alpha == 0) {
                shown = true;
                ++frames;
                break;
            }
        }
        total = std::chrono::duration<double>(Clock::now() - start).count();
        withoutFades = total - fading;
        std::filesystem::remove_all(profile);
        if (!shown) {
            state.SkipWithError("the lobby was not shown within the frame cap");
            return;
        }
    }
    state.counters["to_lobby_ms"] = total * 1000;
    state.counters["to_lobby_without_fades_ms"] = withoutFades * 1000;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartupToLobby)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
