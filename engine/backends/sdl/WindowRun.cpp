/*
 * Opens the window, builds the renderer, sound and platform on it, moves them into a Runtime and
 * runs its frames until it has shut down. The platform and renderer are used through references
 * after their owners have moved, which works because moving a unique_ptr leaves the object where
 * it is. Each pass of the loop applies the quality settings, places any quit or screenshot
 * request, waits for the pacer and then runs one frame.
 */
#include "engine/backends/sdl/WindowRun.h"

#include <cstdio>
#include <memory>

#include "engine/audio/AudioModule.h"
#include "engine/backends/sdl/DebugGuiGlRenderer.h"
#include "engine/backends/sdl/FramePacer.h"
#include "engine/backends/sdl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlAudioBackend.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/debug/DebugGui.h"
#include "engine/render/RenderModule.h"
#include "engine/services/DeviceServices.h"
#include "engine/time/FrameDriver.h"

namespace engine::sdl {
namespace {

// A vertical-sync count above 0 paces by the display; the target frame rate (when above 0) caps the loop
// either way. With vsync and no target the loop still caps at 60, for drivers that do not wait (software GL).
void ApplyQualitySettings(const QualitySettings& quality, SdlWindow& window, FramePacer& pacer) {
    const bool vsync = quality.VSyncCount() > 0;
    if (vsync != window.Vsync()) {
        window.SetVsync(vsync);
    }
    const int target = quality.TargetFrameRate();
    // With a target of 30 the cap is 30, vsync or not. With no target it is 60 under vsync and 0
    // without.
    pacer.SetTargetFrameRate(target > 0 ? target : (vsync ? 60 : 0));
}

}  // namespace

int RunWindow(const WindowRunOptions& options, const std::function<void(Runtime&)>& setup) {
    WindowResult opened = SdlWindow::Open(options.window);
    if (!opened.window) {
        std::fprintf(stderr, "wobblecrash: cannot open a window (%s); run with --headless instead\n",
                     opened.error.c_str());
        return 2;
    }
    SdlWindow& window = *opened.window;

    std::unique_ptr<GlRenderBackend> gl;
    try {
        // Comes after Open, which leaves the OpenGL context current for the renderer's GL calls.
        gl = std::make_unique<GlRenderBackend>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wobblecrash: the renderer failed: %s\n", error.what());
        return 1;
    }
    GlRenderer& renderer = gl->Renderer();

    std::unique_ptr<audio::AudioBackend> sound;
    // This text stays when audio is switched off and ends up in the warning below.
    std::string audioError = "audio disabled";
    if (options.audio) {
        sound = SdlAudioBackend::Open(audioError);
    }

    auto platform =
        std::make_unique<SdlPlatform>(window, options.screenshotFolder, options.window.portraitView);
    SdlPlatform& sdlPlatform = *platform;
    sdlPlatform.SetRenderer(&renderer);
    sdlPlatform.SetScreenshotListener(options.screenshotSaved);
    sdlPlatform.SetPlayerInputIgnored(options.ignorePlayerInput);

    RuntimeOptions runtimeOptions;
    runtimeOptions.profileDir = options.logDir;
    runtimeOptions.seed = options.seed;
    runtimeOptions.logOutput = options.logOutput;
    runtimeOptions.diagnosticsOutput = options.diagnosticsOutput;
    runtimeOptions.screen = sdlPlatform.CurrentScreen();
    runtimeOptions.platform = std::move(platform);
    runtimeOptions.frameDriver = std::make_unique<RealClockDriver>();
    // Runs last, so it sees every option filled in and can replace or wrap the platform and driver
    // before the runtime takes them.
    if (options.adjustRuntime)
        options.adjustRuntime(runtimeOptions);
    // Declared after the window: the runtime (and the GL objects its render module owns) goes first.
    Runtime runtime(std::move(runtimeOptions));
    // The test must come before the move into the audio module, which leaves sound null.
    if (!sound) {
        runtime.Log().Warning("no audio device (" + audioError + "); sounds are silent");
    }
    runtime.AddModule<audio::AudioModule>(std::move(sound));
    runtime.AddModule<render::RenderModule>(std::move(gl));
    // After the render module: the developer overlay is drawn over the scene.
    runtime.AddModule<debug::DebugGuiModule>(std::make_unique<DebugGuiGlRenderer>());
    runtime.Log().Log("window renderer: " + window.GlDescription());

    try {
        if (setup) {
            setup(runtime);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wobblecrash: start-up failed: %s\n", error.what());
        return 1;
    }

    QualitySettings& quality = DeviceServices::Of(runtime).Quality();
    // Without this the first ApplyQualitySettings would turn vsync back on whenever the quality
    // settings ask for it. It runs after setup, so it overrides a count chosen there.
    if (!options.window.vsync)
        quality.SetVSyncCount(0);
    FramePacer pacer(quality.TargetFrameRate());
    for (int frame = 1; !runtime.IsShutDown(); ++frame) {
        ApplyQualitySettings(quality, window, pacer);
        // The request is made before the frame runs: with frames = 3, frames 1 and 2 run normally
        // and Quit() comes just ahead of the third.
        if (options.frames > 0 && frame >= options.frames) {
            runtime.Quit();
        }
        // Counting starts at 1, so the default of -1 never matches. The path is used as given,
        // without the screenshot folder or the plain-name check.
        if (frame == options.screenshotFrame) {
            sdlPlatform.RequestScreenshot(options.screenshotPath);
        }
        pacer.WaitForNextFrame();
        runtime.Frame();
    }
    return 0;
}

}  // namespace engine::sdl
