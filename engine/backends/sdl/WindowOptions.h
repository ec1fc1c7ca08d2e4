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
    bool hidden = false;  // tests render off screen in a hidden window
};

}  // namespace engine::sdl
