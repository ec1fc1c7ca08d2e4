#pragma once
// The game window: SDL2 video with an OpenGL 3.3 core context (functions through libepoxy), portrait
// 540 x 960 by default, resizable, high-DPI aware (the GL drawable may be larger than the window in points;
// everything the engine sees is in drawable pixels). F11 toggles desktop fullscreen. Game controllers are
// opened as they are plugged in (SDL's game-controller API; without that subsystem there is no gamepad).
//
// Open() never aborts: without a display (no DISPLAY, SDL video failing) it returns an error result whose
// message the app prints as one line before suggesting --headless and exiting with code 2.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/EventTranslation.h"
#include "engine/backends/sdl/PlatformEvent.h"
#include "engine/backends/sdl/WindowOptions.h"

namespace engine::sdl {

class SdlWindow;

struct WindowResult {
    std::unique_ptr<SdlWindow> window;  // null on failure
    std::string error;                  // why, when null
};

class SdlWindow {
public:
    static WindowResult Open(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Appends this frame's events (F11 is handled here). Returns false once a Quit event has been seen.
    bool PollEvents(std::vector<PlatformEvent>& out);
    void SwapBuffers();

    ScreenGeometry Geometry() const;
    int DrawableWidth() const { return Geometry().drawableWidth; }
    int DrawableHeight() const { return Geometry().drawableHeight; }
    // Dots per inch of the display the window is on (96 when the system cannot tell).
    float Dpi() const;

    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen_; }
    // Returns whether the driver accepted it (adaptive vsync is tried first, then plain).
    bool SetVsync(bool on);
    // Shows the PNG as the window's icon; false (nothing changes) when it cannot be read.
    bool SetIcon(const std::string& pngFile);
    bool Vsync() const { return vsync_; }
    std::string GlDescription() const;  // "renderer / version", for logs

    SDL_Window* Native() const { return window_; }

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool quit_ = false;
    bool controllers_ = false;  // the game-controller subsystem started
    std::vector<SDL_GameController*> pads_;
    EventTranslator translator_;
};

}  // namespace engine::sdl
