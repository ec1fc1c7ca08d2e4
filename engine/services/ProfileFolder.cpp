/*
 * Chooses the folders for profile data, logs and screenshots from a set of sources, and creates a
 * folder on request. The three resolvers try an explicit profile argument first, then the matching
 * XDG variable, then a path under home, and throw if none applies; the pictures resolver also
 * reads user-dirs.dirs before it falls back to home. Resolving touches no folder: PrepareFolder
 * does the creating, and PrepareProfileFolder joins both steps for the profile.
 */
#include "engine/services/ProfileFolder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <fmt/core.h>

namespace engine {
namespace fs = std::filesystem;

namespace {
// Copies the value, since a later change to the environment may invalidate the pointer from
// getenv.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

// An empty string is not an absolute path, so an empty variable counts as unset.
bool IsAbsolute(const std::optional<std::string>& value) {
    return value && fs::path(*value).is_absolute();
}

bool HasHome(const ProfileFolderSources& sources) {
    return sources.home && !sources.home->empty();
}

// The value of `XDG_PICTURES_DIR="..."` in a user-dirs.dirs file ("$HOME/..." or an absolute path, as
// xdg-user-dirs writes it), or nothing.
std::optional<fs::path> PicturesFromUserDirs(const fs::path& file, const std::optional<std::string>& home) {
    // A missing or unreadable file makes getline fail at once and ends in nullopt, like a file
    // without the key.
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (!line.starts_with(key))
            continue;
        const auto end = line.find('"', key.size());
        if (end == std::string::npos)
            return std::nullopt;
        std::string value = line.substr(key.size(), end - key.size());
        if (value.starts_with("$HOME")) {
            if (!home || home->empty())
                return std::nullopt;
            // With home /home/me, "$HOME/Pics" becomes /home/me/Pics: substr(5) drops the five
            // characters of $HOME.
            value = *home + value.substr(5);
        }
        if (!fs::path(value).is_absolute())
            return std::nullopt;
        return fs::path(value);
    }
    return std::nullopt;
}
}  // namespace

ProfileFolderSources ProfileFolderSources::FromEnvironment(std::optional<std::string> profileArgument) {
    // The initialisers must follow the field order of the struct: all are optional strings, so a
    // swapped pair would still compile.
    return {std::move(profileArgument), Env("XDG_DATA_HOME"),   Env("HOME"),
            Env("XDG_STATE_HOME"),      Env("XDG_CONFIG_HOME"), Env("XDG_PICTURES_DIR")};
}

fs::path ResolveProfileFolder(const ProfileFolderSources& sources) {
    if (sources.profileArgument) {
        // An empty argument is an error and not a fall-through, so the game does not write to the
        // default profile by mistake.
        if (sources.profileArgument->empty())
            throw ProfileFolderError("--profile needs a folder, got an empty value");
        return fs::path(*sources.profileArgument);
    }
    if (sources.xdgDataHome && fs::path(*sources.xdgDataHome).is_absolute())
        return fs::path(*sources.xdgDataHome) / "wobblecrash";
    if (sources.home && !sources.home->empty())
        return fs::path(*sources.home) / ".local" / "share" / "wobblecrash";
    throw ProfileFolderError(
        "cannot choose a profile folder: neither XDG_DATA_HOME (absolute) nor HOME is set; pass --profile "
        "DIR");
}

fs::path ResolveStateFolder(const ProfileFolderSources& sources) {
    if (sources.profileArgument)
        return ResolveProfileFolder(sources);
    if (IsAbsolute(sources.xdgStateHome))
        return fs::path(*sources.xdgStateHome) / "wobblecrash";
    if (HasHome(sources))
        return fs::path(*sources.home) / ".local" / "state" / "wobblecrash";
    throw ProfileFolderError(
        "cannot choose a log folder: neither XDG_STATE_HOME (absolute) nor HOME is set; pass --profile DIR");
}

fs::path ResolvePicturesFolder(const ProfileFolderSources& sources) {
    if (sources.profileArgument)
        return ResolveProfileFolder(sources);
    if (IsAbsolute(sources.xdgPicturesDir))
        return fs::path(*sources.xdgPicturesDir) / "Wobblecrash";
    std::optional<fs::path> config;
    // An absolute XDG_CONFIG_HOME rules out ~/.config even when it holds no user-dirs.dirs; the
    // choice then falls to ~/Pictures.
    if (IsAbsolute(sources.xdgConfigHome))
        config = fs::path(*sources.xdgConfigHome);
    else if (HasHome(sources))
        config = fs::path(*sources.home) / ".config";
    if (config) {
        if (auto pictures = PicturesFromUserDirs(*config / "user-dirs.dirs", sources.home))
            return *pictures / "Wobblecrash";
    }
    if (HasHome(sources))
        return fs::path(*sources.home) / "Pictures" / "Wobblecrash";
    throw ProfileFolderError(
        "cannot choose a screenshot folder: neither XDG_PICTURES_DIR nor HOME is set; pass --profile DIR");
}

fs::path PrepareFolder(const fs::path& folder, const char* what) {
    std::error_code ec;
    // The error_code overload does not throw filesystem_error for a failed creation, so callers
    // get a ProfileFolderError. A folder that exists already is no error.
    fs::create_directories(folder, ec);
    if (ec)
        throw ProfileFolderError(fmt::format("cannot create {} {}: {}", what, folder.string(), ec.message()));
    if (!fs::is_directory(folder, ec))
        throw ProfileFolderError(fmt::format("{} {} exists but is not a folder", what, folder.string()));
    return folder;
}

fs::path PrepareProfileFolder(const ProfileFolderSources& sources) {
    return PrepareFolder(ResolveProfileFolder(sources), "the profile folder");
}

}  // namespace engine
