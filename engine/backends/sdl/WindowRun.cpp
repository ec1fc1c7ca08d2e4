#include "engine/backends/sdl/WindowRun.h"

#include <cstdio>
#include <memory>

#include "engine/audio/AudioModule.h"
#include "engine/backends/sdl/FramePacer.h"
#include "engine/backends/sdl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlAudioBackend.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/render/DisplaySettings.h"
#include "engine/render/RenderModule.h"

namespace engine::sdl {
namespace {

void ApplyDisplaySettings(const render::DisplaySettings& settings, SdlWindow& window, FramePacer& pacer) {
    if (settings.vsync != window.Vsync()) {
        window.SetVsync(settings.vsync);
    }
    pacer.SetTargetFrameRate(settings.targetFrameRate);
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
        gl = std::make_unique<GlRenderBackend>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wobblecrash: the renderer failed: %s\n", error.what());
        return 1;
    }
    GlRenderer& renderer = gl->Renderer();

    std::unique_ptr<audio::AudioBackend> sound;
    std::string audioError = "audio disabled";
    if (options.audio) {
        sound = SdlAudioBackend::Open(audioError);
    }

    auto platform = std::make_unique<SdlPlatform>(window, options.profileDir);
    SdlPlatform& sdlPlatform = *platform;
    sdlPlatform.SetRenderer(&renderer);

    RuntimeOptions runtimeOptions;
    runtimeOptions.profileDir = options.profileDir;
    runtimeOptions.screen = sdlPlatform.CurrentScreen();
    runtimeOptions.platform = std::move(platform);
    runtimeOptions.frameDriver = std::make_unique<RealClockDriver>();
    // Declared after the window: the runtime (and the GL objects its render module owns) goes first.
    Runtime runtime(std::move(runtimeOptions));
    if (!sound) {
        runtime.Log().Warning("no audio device (" + audioError + "); sounds are silent");
    }
    runtime.AddModule<audio::AudioModule>(std::move(sound));
    runtime.AddModule<render::RenderModule>(std::move(gl));
    runtime.Log().Log("window renderer: " + window.GlDescription());

    try {
        if (setup) {
            setup(runtime);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wobblecrash: start-up failed: %s\n", error.what());
        return 1;
    }

    render::DisplaySettings* display = runtime.Holder<render::DisplaySettings>();
    display->vsync = options.window.vsync;
    FramePacer pacer(display->targetFrameRate);
    for (int frame = 1; !runtime.IsShutDown(); ++frame) {
        ApplyDisplaySettings(*display, window, pacer);
        if (options.frames > 0 && frame >= options.frames) {
            runtime.Quit();
        }
        if (frame == options.screenshotFrame) {
            sdlPlatform.RequestScreenshot(options.screenshotPath);
        }
        pacer.WaitForNextFrame();
        runtime.Frame();
    }
    return 0;
}

}  // namespace engine::sdl
