#pragma once
// The platform backend behind a runtime: the window (or none), its events and the presentation of frames.
// Backends live in engine/backends/ (sdl: a window with GL; headless: no window, injected events).
#include <stdexcept>
#include <string>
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

    // Screenshots of the presented frame. CanSaveScreenshots() tells whether this platform can take them
    // (a window that draws); SaveScreenshot() asks for the frame being drawn to be saved as `fileName` (a
    // plain file name, no folders) in the platform's screenshot folder, the one its own screenshot key uses,
    // and returns the full path the file gets. A platform that cannot throws std::runtime_error saying why.
    virtual bool CanSaveScreenshots() const { return false; }
    virtual std::string SaveScreenshot(const std::string& fileName) {
        throw std::runtime_error("cannot save screenshot \"" + fileName + "\": the " + std::string(Name()) +
                                 " platform draws no frames");
    }
};

}  // namespace engine
