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
// and carries on; F12 saves one in the profile folder at any time.
//
// Returns the process exit code: 0 after a clean run, 2 when no window can be opened (after printing one
// line that suggests --headless), 1 when the renderer or `setup` fails (printed).
#include <filesystem>
#include <functional>
#include <string>

#include "engine/backends/sdl/WindowOptions.h"
#include "engine/core/RuntimeFwd.h"

namespace engine::sdl {

struct WindowRunOptions {
    WindowOptions window;
    int frames = 0;            // quit cleanly after this many frames; 0: until the window closes
    int screenshotFrame = -1;  // 1-based; -1: never
    std::string screenshotPath = "screenshot.png";
    std::filesystem::path profileDir;  // runtime diagnostics log and F12 screenshots; empty: the default
    bool audio = true;                 // false: the silent backend even when a device exists
};

int RunWindow(const WindowRunOptions& options, const std::function<void(Runtime&)>& setup);

}  // namespace engine::sdl
