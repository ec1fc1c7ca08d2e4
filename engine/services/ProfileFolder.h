#pragma once
// The player's profile folder: where the settings store, the analytics log and the diagnostics log live.
// Chosen, in order: `--profile DIR` when given; else $XDG_DATA_HOME/wobblecrash when that variable holds an
// absolute path (the XDG rules say a relative value is to be ignored); else $HOME/.local/share/wobblecrash.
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

    // The two variables read from the process environment.
    static ProfileFolderSources FromEnvironment(std::optional<std::string> profileArgument);
};

// The folder the sources name (not created). Throws ProfileFolderError when none can be chosen.
std::filesystem::path ResolveProfileFolder(const ProfileFolderSources& sources);

// Resolves and creates the folder (with its parents) when missing. Throws ProfileFolderError naming the
// folder when it cannot be created or exists as something other than a folder.
std::filesystem::path PrepareProfileFolder(const ProfileFolderSources& sources);

}  // namespace engine
