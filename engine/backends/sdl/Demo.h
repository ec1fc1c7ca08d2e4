#pragma once
// The renderer/window/audio showcase behind `wobblecrash --demo`: opens the window, draws DemoScene, plays a
// pop and the music loop, optionally saves a screenshot at a given frame and quits after a number of frames.
// Returns the process exit code: 0 when it ran, 2 when no window could be opened (after printing one line
// that suggests --headless), 1 on any other failure (printed).
#include <string>

namespace engine::sdl {

struct DemoOptions {
    int width = 540;
    int height = 960;
    int frames = 0;            // stop after this many frames; 0: until the window closes
    int screenshotFrame = -1;  // save a screenshot after drawing this frame (1-based); -1: never
    std::string screenshotPath = "demo.png";
    std::string contentDir;  // where sounds/ lives; empty: $WC_CONTENT_DIR, else "content"
    bool vsync = true;
    int targetFrameRate = 60;  // 0: unlimited
    bool hidden = false;
};

int RunDemo(const DemoOptions& options);

// Peak resident memory of this process in kilobytes (VmHWM), 0 when unknown.
long PeakMemoryKb();

}  // namespace engine::sdl
