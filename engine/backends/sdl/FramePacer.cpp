/*
 * Paces a loop against a schedule of deadlines in performance-counter ticks, kept apart from the
 * delta it measures and returns.
 */
#include "engine/backends/sdl/FramePacer.h"

#include <SDL.h>

namespace engine::sdl {

FramePacer::FramePacer(int targetFrameRate)
    : target_(targetFrameRate),
      frequency_(SDL_GetPerformanceFrequency()),
      last_(SDL_GetPerformanceCounter()),
      next_(last_) {}

double FramePacer::WaitForNextFrame() {
    if (target_ > 0) {
        const uint64_t budget = frequency_ / static_cast<uint64_t>(target_);
        next_ += budget;
        uint64_t now = SDL_GetPerformanceCounter();
        if (now > next_ + budget) {
            next_ = now;  // late by more than a frame: start a fresh schedule
        }
        while (now < next_) {
            // SDL_Delay can oversleep, so the wait sleeps one millisecond short and spins through
            // the rest: 9 ms left sleeps 8.
            const uint64_t remainingMs = (next_ - now) * 1000 / frequency_;
            if (remainingMs > 1) {
                SDL_Delay(static_cast<Uint32>(remainingMs - 1));
            }
            now = SDL_GetPerformanceCounter();
        }
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    // Measured even without a target, and includes the caller's own work.
    const double delta = static_cast<double>(now - last_) / static_cast<double>(frequency_);
    last_ = now;
    return delta;
}

}  // namespace engine::sdl
