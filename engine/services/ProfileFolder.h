#pragma once
// The folders the game writes to, after the XDG base-directory and user-directory rules. `--profile DIR`
// puts all of them in DIR (so a test or a second player stays isolated); otherwise:
// - the profile (settings store, analytics): $XDG_DATA_HOME/wobblecrash, else ~/.local/share/wobblecrash;
// - the diagnostics log: $XDG_STATE_HOME/wobblecrash, else ~/.local/state/wobblecrash;
// - screenshots: <pictures>/Wobblecrash, where <pictures> is $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR
//   line of $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/user-dirs.dirs), else ~/Pictures.
// A variable that holds a relative path is ignored, as the XDG rules say.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

class ProfileFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ProfileFolderSources {
    std::optional<std::string> profileArgument;  // the value of --profile, when given
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::optional<std::string> xdgStateHome;
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> xdgPicturesDir;

    // The variables read from the process environment.
    static ProfileFolderSources FromEnvironment(std::optional<std::string> profileArgument);
};

// The folder the sources name (not created). Throws ProfileFolderError when none can be chosen.
std::filesystem::path ResolveProfileFolder(const ProfileFolderSources& sources);

// The diagnostics log's folder and the screenshots' folder (not created). Throw ProfileFolderError when
// none can be chosen.
std::filesystem::path ResolveStateFolder(const ProfileFolderSources& sources);
std::filesystem::path ResolvePicturesFolder(const ProfileFolderSources& sources);

// Resolves and creates the folder (with its parents) when missing. Throws ProfileFolderError naming the
// folder when it cannot be created or exists as something other than a folder.
std::filesystem::path PrepareProfileFolder(const ProfileFolderSources& sources);
// The same for any folder; `what` names it in the error ("the log folder").
std::filesystem::path PrepareFolder(const std::filesystem::path& folder, const char* what);

}  // namespace engine
