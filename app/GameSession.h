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

#include "app/CommandLine.h"
#include "engine/core/RuntimeFwd.h"

namespace app {

struct GamePaths {
    std::filesystem::path profileDir;
    std::filesystem::path contentDir;
};

// Resolves and creates the profile folder and checks that its settings store can be opened. Returns the
// exit code to stop with (2) after printing why on `errors`, or 0.
int PrepareProfile(const Options& options, GamePaths& paths, std::ostream& errors);

// The scene --gui-demo loads instead of the build list's first scene (not in the build list itself).
inline constexpr const char* kGuiDemoScene = "GuiDemo";

// Installs the game into a fresh runtime (see above).
void InstallGame(engine::Runtime& runtime, const Options& options, const GamePaths& paths);

// The modes; each returns the process exit code.
int RunWindowGame(const Options& options);
int RunHeadlessGame(const Options& options);

}  // namespace app
