#include "engine/services/ProfileFolder.h"

#include <cstdlib>
#include <system_error>

#include <fmt/core.h>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}
}  // namespace

ProfileFolderSources ProfileFolderSources::FromEnvironment(std::optional<std::string> profileArgument) {
    return {std::move(profileArgument), Env("XDG_DATA_HOME"), Env("HOME")};
}

fs::path ResolveProfileFolder(const ProfileFolderSources& sources) {
    if (sources.profileArgument) {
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

fs::path PrepareProfileFolder(const ProfileFolderSources& sources) {
    const fs::path folder = ResolveProfileFolder(sources);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw ProfileFolderError(
            fmt::format("cannot create the profile folder {}: {}", folder.string(), ec.message()));
    if (!fs::is_directory(folder, ec))
        throw ProfileFolderError(
            fmt::format("the profile folder {} exists but is not a folder", folder.string()));
    return folder;
}

}  // namespace engine
