#pragma once
// How the game window opens; free of SDL so the application can name it without SDL's headers.
#include <string>

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Wobblecrash";
    int width = 540;  // window points
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;
    bool hidden = false;   // tests render off screen in a hidden window
    std::string iconFile;  // a PNG the window shows as its icon; empty or unreadable: the system's default
    // The smallest size the window can be given, in points (0: no minimum).
    int minWidth = 0;
    int minHeight = 0;
    // The game draws a 9 : 16 portrait view, letter- or pillar-boxed in the window (SdlPlatform).
    bool portraitView = false;
};

}  // namespace engine::sdl
