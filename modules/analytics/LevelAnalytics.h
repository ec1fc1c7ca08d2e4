#pragma once
// What the game reports to the analytics service: level start, win and fail as custom events with the one
// parameter "level", and the service's level-up event. Levels are passed as the player's level number
// (counted from 0) and sent as the screens show them, plus one.
//
// LogToConsole (false by default) adds an error-level line per event, "[Analytics] Level Start 1" and so
// on, through OrvelLog. It lives on the current runtime like every other piece of process-wide state.
#include <string_view>

namespace Tarnwick::Common::Modules::Analytics {

struct LevelAnalytics {
    struct EventNames {
        static constexpr std::string_view Level_start = "Level_start";
        static constexpr std::string_view Level_fail = "Level_fail";
        static constexpr std::string_view Level_win = "Level_win";
    };
    struct Track {
        static constexpr std::string_view kTag = "[Analytics] ";
        static void PlayerLevel(int level);
        static void LevelStart(int level);
        static void LevelFail(int level);
        static void LevelWin(int level);
        static bool LogToConsole();
        static void SetLogToConsole(bool value);
    };
};

}  // namespace Tarnwick::Common::Modules::Analytics
