#pragma once
// How the window presents frames: the target frame rate (frames per second; 0 or less: as fast as vsync or
// the machine allows) and vertical sync. A Runtime holder (`runtime.Holder<DisplaySettings>()`) that the
// quality settings write and the window loop reads every frame, so a change applies from the next frame.
// Headless runs ignore it: their frame delta is fixed.
namespace engine::render {

struct DisplaySettings {
    int targetFrameRate = 60;
    bool vsync = true;
};

}  // namespace engine::render
