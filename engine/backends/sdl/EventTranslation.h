#pragma once
// SDL events to PlatformEvents. Kept apart from the window so tests can feed synthetic SDL events.
#include <SDL.h>

#include <array>
#include <optional>

#include "engine/backends/sdl/PlatformEvent.h"

namespace engine::sdl {

struct ScreenGeometry {
    int windowWidth = 1, windowHeight = 1;      // in window points (what mouse events use)
    int drawableWidth = 1, drawableHeight = 1;  // in pixels
};

class EventTranslator {
public:
    // nullopt for events that have no PlatformEvent (or that the window handles itself, like F11).
    std::optional<PlatformEvent> Translate(const SDL_Event& event, const ScreenGeometry& geometry);

private:
    int FingerSlot(SDL_FingerID finger, bool allocate);
    void ReleaseFinger(SDL_FingerID finger);

    static constexpr size_t kMaxFingers = 10;
    std::array<SDL_FingerID, kMaxFingers> fingers_{};
    std::array<bool, kMaxFingers> fingerUsed_{};
};

}  // namespace engine::sdl
