#pragma once
// The platform backend behind a runtime: the window (or none), its events and the presentation of frames.
// Backends live in engine/backends/ (sdl: a window with GL; headless: no window, injected events).
#include <string_view>

#include "engine/core/RuntimeFwd.h"

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    virtual std::string_view Name() const = 0;
    // Phase 2: feed this frame's window, key and pointer events into runtime.Input(); a closed window calls
    // runtime.Quit(); a resized one runtime.SetScreen().
    virtual void PollEvents(Runtime& runtime) = 0;
    // Whether phase 9 runs at all (false for headless).
    virtual bool RendersFrames() const { return false; }
    // Phase 9, around the modules' render hooks.
    virtual void BeginRender(Runtime&) {}
    virtual void Present(Runtime&) {}
};

}  // namespace engine
