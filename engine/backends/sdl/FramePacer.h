#pragma once
// Holds a frame loop to a target frame rate when vsync does not (or is off): WaitForNextFrame() sleeps the
// rest of the frame's budget and returns the real delta since the previous frame. A target of 0 or less
// means "as fast as possible" (or as vsync allows). A frame that runs late resets the schedule instead of
// rushing the following frames to catch up.
#include <cstdint>

namespace engine::sdl {

class FramePacer {
public:
    explicit FramePacer(int targetFrameRate = 60);
    void SetTargetFrameRate(int fps) { target_ = fps; }
    int TargetFrameRate() const { return target_; }
    double WaitForNextFrame();

private:
    int target_;
    uint64_t frequency_;
    uint64_t last_;
    uint64_t next_;
};

}  // namespace engine::sdl
