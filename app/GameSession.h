#pragma once
// Starting the game in either mode. Both modes build the same world: every content type registered, the
// content root set, the player's settings store opened in the profile folder, and the first scene of the
// build list (the loading scene) loading (with --gui-demo: the GUI demo scene instead). Only the platform
// differs: a window with a real clock and sound, or headless with a fixed frame delta and no devices.
//
// Start-up refuses to run, with one line on stderr and exit code 2, when the profile folder cannot be made
// or the settings store is busy (another copy of the game holds the profile) or from a newer version; in
// those cases nothing in the profile is touched. It refuses too, listing every error, when the content root
// is not a folder or does not pass `wobblecrash validate` (checked first, before the profile is touched).
#include <filesystem>
#include <iosfwd>
#include <memory>

#include "app/CommandLine.h"
#include "app/SessionRecording.h"
#include "engine/core/RuntimeFwd.h"

namespace app {

struct GamePaths {
    std::filesystem::path profileDir;     // settings store, analytics
    std::filesystem::path logDir;         // diagnostics log
    std::filesystem::path screenshotDir;  // F12 (created when the first screenshot is saved)
    std::filesystem::path contentDir;
};

// Resolves and creates the profile and log folders (engine/services/ProfileFolder.h: all of them the
// --profile folder when one is given, else the XDG folders), chooses the screenshot folder and checks that
// the settings store can be opened. Returns the exit code to stop with (2) after printing why on `errors`,
// or 0.
int PrepareProfile(const Options& options, GamePaths& paths, std::ostream& errors);

// A replay's set-up (--replay FILE): the recording read and checked against the content root (both before
// anything is touched), the seed taken from it, and the profile it plays in made: the --profile folder,
// which must not hold saved settings yet, or else a fresh temporary folder (removed again by
// ~ReplayProfile), whose settings store is filled with the recording's snapshot. Returns 2 after one line
// on `errors` when the recording or the folder cannot be used.
struct ReplayProfile {
    std::shared_ptr<const SessionRecording> recording;
    std::filesystem::path temporary;  // made here and removed by the destructor; empty with --profile
    ReplayProfile() = default;
    ReplayProfile(const ReplayProfile&) = delete;
    ReplayProfile& operator=(const ReplayProfile&) = delete;
    ~ReplayProfile();
};
int PrepareReplay(Options& options, ReplayProfile& replay, std::ostream& errors);

// The scene --gui-demo loads instead of the build list's first scene (not in the build list itself).
inline constexpr const char* kGuiDemoScene = "GuiDemo";
// The scene --graphics-demo loads instead (not in the build list either).
inline constexpr const char* kGraphicsDemoScene = "GraphicsDemo";

// Installs the game into a fresh runtime (see above).
void InstallGame(engine::Runtime& runtime, const Options& options, const GamePaths& paths);

// The modes; each returns the process exit code.
int RunWindowGame(const Options& options);
int RunHeadlessGame(const Options& options);

}  // namespace app
