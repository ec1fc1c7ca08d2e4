/*
 * Sends level progress to the device's analytics sink and, when switched on, echoes each event to
 * the log. Each reporting method converts the level with Shown, sends the event, then calls
 * Console, which checks the switch itself. The sink and the switch are looked up on the current
 * runtime at each call, so one must exist.
 */
#include "modules/analytics/LevelAnalytics.h"

#include <string>

#include "core/OrvelLog.h"
#include "core/SaturatingSum.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceServices.h"

namespace Tarnwick::Common::Modules::Analytics {

namespace {
struct TrackSettings {
    bool logToConsole = false;
};

engine::AnalyticsSink& Sink() {
    return engine::DeviceServices::Of(engine::Runtime::Current()).Analytics();
}

void Console(std::string_view text, int shown) {
    if (LevelAnalytics::Track::LogToConsole())
        Orvel::Utils::OrvelLog::LogErrorFormat(std::string(LevelAnalytics::Track::kTag) + std::string(text),
                                               shown);
}
}  // namespace

// A runtime without settings reads as off.
bool LevelAnalytics::Track::LogToConsole() {
    const auto* settings = engine::Runtime::Current().FindHolder<TrackSettings>();
    return settings && settings->logToConsole;
}

// The number players and analytics see is the level number plus one, kept inside the int range.
static int Shown(int level) {
    // Widened to 64 bits before adding, because INT_MAX + 1 would overflow an int. Level 0 gives
    // 1, and 2147483647 stays 2147483647.
    return Tarnwick::Common::Misc::Utils::ClampedSum(static_cast<std::int64_t>(level) + 1);
}

void LevelAnalytics::Track::SetLogToConsole(bool value) {
    if (auto* settings = engine::Runtime::Current().Holder<TrackSettings>())
        settings->logToConsole = value;
}

void LevelAnalytics::Track::LevelStart(int level) {
    // The event goes out whatever the console switch says.
    Sink().CustomEvent(EventNames::Level_start, "level", Shown(level));
    Console("Level Start {0}", Shown(level));
}

void LevelAnalytics::Track::LevelWin(int level) {
    Sink().CustomEvent(EventNames::Level_win, "level", Shown(level));
    Console("Level Win {0}", Shown(level));
}

void LevelAnalytics::Track::LevelFail(int level) {
    Sink().CustomEvent(EventNames::Level_fail, "level", Shown(level));
    Console("Level Fail {0}", Shown(level));
}

void LevelAnalytics::Track::PlayerLevel(int level) {
    Sink().LevelUp(Shown(level));
    Console("Player level {0}", Shown(level));
}

}  // namespace Tarnwick::Common::Modules::Analytics
