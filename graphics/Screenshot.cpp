/*
 * Polls two keys each frame: one flips the pause state and sets the time scale to match, the other
 * moves the counter and saves a picture. Save builds the name first and turns an exception from
 * the platform into a log line, so a failed shot does not interrupt the frame.
 */
#include "graphics/Screenshot.h"

#include <fmt/format.h>

#include <exception>

#include "core/OrvelLog.h"
#include "core/UtilsTime.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace Orvel::GameGraphics {

void Screenshot::Update() {
    const engine::InputState& input = GetRuntime().Input();
    if (input.GetKeyDown(engine::Key::Space)) {
        paused = !paused;
        GetRuntime().Time().SetTimeScale(paused ? 0 : 1);
    }
    if (input.GetKeyDown(engine::Key::Return)) {
        ++counter;
        Save();
    }
}

std::string Screenshot::FileName() const {
    const engine::ScreenSettings& screen = GetRuntime().Screen();
    // With the counter at 2 on a 1920 by 1080 screen, the name starts with "Screen2_1920x1080_".
    return fmt::format("Screen{}_{}x{}_{}.png", counter, screen.width, screen.height,
                       Tarnwick::Common::Misc::Utils::Time::SecondsNow());
}

void Screenshot::Save() {
    const std::string name = FileName();
    try {
        GetRuntime().GetPlatform().SaveScreenshot(name);
        Utils::OrvelLog::Log("Screenshot " + name + " saved.");
    } catch (const std::exception& error) {
        Utils::OrvelLog::LogError(std::string("[Screenshot] ") + error.what(), this);
    }
}

}  // namespace Orvel::GameGraphics
