#pragma once
// The window build's entry point for app/: opens the window, makes a Runtime on the SDL platform with the
// real-clock frame driver, adds the audio module (SDL_mixer; the silent backend when no device opens), the
// render module (GL) and the developer overlay's GUI module (ImGui over GL), lets `setup` register the game
// (modules, start-up hooks, first scene), then runs frames until the runtime quits (window closed,
// Runtime::Quit(), or `frames` reached) and shuts it down.
//
// Pacing: every frame the loop applies the runtime's quality settings (engine/services/QualitySettings:
// target frame rate, vertical-sync count), so the quality settings can switch between 30 and 60 fps or turn
// vsync off while running. Screenshots: `screenshotFrame` saves the screen after drawing that frame (1-based)
// and carries on; F12 saves one in `screenshotFolder` at any time, and `screenshotSaved` hears where each
// went.
//
// Returns the process exit code: 0 after a clean run, 2 when no window can be opened (after printing one
// line that suggests --headless), 1 when the renderer or `setup` fails (printed).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/backends/sdl/WindowOptions.h"
#include "engine/core/RuntimeFwd.h"

namespace engine {
struct RuntimeOptions;
}  // namespace engine

namespace engine::sdl {

struct WindowRunOptions {
    WindowOptions window;
    int frames = 0;            // quit cleanly after this many frames; 0: until the window closes
    int screenshotFrame = -1;  // 1-based; -1: never
    std::string screenshotPath = "screenshot.png";
    std::filesystem::path logDir;            // the runtime's diagnostics log; empty: no log file
    std::filesystem::path screenshotFolder;  // F12; empty: the user's pictures folder
    std::optional<std::uint64_t> seed;       // none: from the clock (reported)
    // Null: std::clog and std::cerr (RuntimeOptions).
    std::ostream* logOutput = nullptr;
    std::ostream* diagnosticsOutput = nullptr;
    bool audio = true;  // false: the silent backend even when a device exists
    // The player's pointer and keys reach nothing (a replay is being shown); closing the window still quits.
    bool ignorePlayerInput = false;
    std::function<void(Runtime&, const std::string& path)> screenshotSaved;
    // Runs on the runtime options before the runtime is made (recording wraps the platform and the frame
    // driver here).
    std::function<void(RuntimeOptions&)> adjustRuntime;
};

int RunWindow(const WindowRunOptions& options, const std::function<void(Runtime&)>& setup);

}  // namespace engine::sdl
