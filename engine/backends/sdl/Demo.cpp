/*
 * Runs a windowed loop that draws a test scene with sound and reports the timing. RunDemo opens
 * the window, builds the audio backend, renderer and scene, then repeats poll, fill, render, swap,
 * audio update and wait. The pacer's returned deltas add up to the clock that drives both the
 * animation and the audio. Failures after the window is open leave through one catch, while
 * LoadSound catches its own and gives a null clip.
 */
#include "engine/backends/sdl/Demo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/audio/AudioEmitter.h"
#include "engine/backends/sdl/DemoScene.h"
#include "engine/backends/sdl/FramePacer.h"
#include "engine/backends/sdl/GlRenderer.h"
#include "engine/backends/sdl/SdlAudioBackend.h"
#include "engine/backends/sdl/SdlWindow.h"

namespace engine::sdl {

long PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // A line such as "VmHWM:   20480 kB" gives 20480: the six characters of the label are
            // skipped, and strtol passes the blanks and stops at the unit.
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

namespace {

std::shared_ptr<const audio::AudioClip> LoadSound(const std::string& dir, const char* name) {
    try {
        return std::make_shared<const audio::AudioClip>(audio::LoadWav(dir + "/sounds/" + name + ".wav"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo: %s\n", e.what());
        return nullptr;
    }
}

}  // namespace

int RunDemo(const DemoOptions& options) {
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = options.vsync;
    wo.hidden = options.hidden;
    WindowResult opened = SdlWindow::Open(wo);
    if (!opened.window) {
        std::fprintf(stderr, "wobblecrash: cannot open a window (%s); run with --headless instead\n",
                     opened.error.c_str());
        return 2;
    }
    // Declared outside the try block, the window outlives the renderer, whose destructor still
    // needs the GL context, even when an exception unwinds.
    SdlWindow& window = *opened.window;
    try {
        std::string contentDir = options.contentDir;
        if (contentDir.empty()) {
            const char* env = std::getenv("WC_CONTENT_DIR");
            contentDir = env != nullptr ? env : "content";
        }
        std::string audioNote;
        std::unique_ptr<audio::AudioBackend> audioBackend = CreateAudioBackend(audioNote);
        std::fprintf(stderr, "demo: %s; %s\n", window.GlDescription().c_str(), audioNote.c_str());

        render::RenderAssets assets;
        GlRenderer renderer;
        DemoScene scene(assets);
        render::RenderFrame frame;
        FramePacer pacer(options.targetFrameRate);
        {
            audio::AudioEmitter music(*audioBackend);
            audio::AudioEmitter effects(*audioBackend);
            music.SetClip(LoadSound(contentDir, "music"));
            music.SetLoop(true);
            music.SetVolume(0.4f);
            music.Play();
            effects.PlayOneShot(LoadSound(contentDir, "pop"));

            std::vector<PlatformEvent> events;
            double clock = 0, drawSeconds = 0;
            int drawn = 0;
            while (options.frames <= 0 || drawn < options.frames) {
                events.clear();
                if (!window.PollEvents(events)) {
                    break;
                }
                for (const PlatformEvent& e : events) {
                    if (e.kind == PlatformEventKind::PointerDown) {
                        effects.PlayOneShot(LoadSound(contentDir, "click"));
                    }
                }
                const auto start = std::chrono::steady_clock::now();
                // Asked anew for each frame, so a resized window is drawn at its new size.
                const int w = window.DrawableWidth(), h = window.DrawableHeight();
                scene.Fill(frame, w, h, static_cast<float>(clock));
                renderer.Render(frame, assets, w, h);
                ++drawn;
                // Counted before the test, so frame 1 is the first drawn. The pixels are read
                // before the swap, after which the back buffer's content is undefined.
                if (drawn == options.screenshotFrame) {
                    renderer.SaveScreenshot(options.screenshotPath);
                    std::fprintf(stderr, "demo: saved %s\n", options.screenshotPath.c_str());
                }
                window.SwapBuffers();
                // Covers only fill, render and swap; the wait in the pacer is left out, though
                // with vsync the swap itself may block.
                drawSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                audioBackend->Update(clock);
                clock += pacer.WaitForNextFrame();
            }
            std::printf(
                "demo: %d frames at %dx%d, %.2f ms per frame (fill + render + swap), peak memory %ld KB\n",
                drawn, window.DrawableWidth(), window.DrawableHeight(),
                drawn > 0 ? drawSeconds * 1000 / drawn : 0.0, PeakMemoryKb());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo: %s\n", e.what());
        return 1;
    }
}

}  // namespace engine::sdl
