/*
 * Finds the content folder and the window icon from the place of the running executable, trying
 * the build tree's layout first and falling back to the installed one.
 */
#include "app/InstallLayout.h"

#ifndef WC_APP_ID
#error "WC_APP_ID (the desktop id) comes from the build"
#endif

namespace app {
namespace fs = std::filesystem;

fs::path ExecutableDir() {
    std::error_code ec;
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

namespace {
// `inBuild` below the executable's folder, else `installed` below <prefix>/share.
fs::path BesideOrShared(const fs::path& inBuild, const fs::path& installed) {
    const fs::path exe = ExecutableDir();
    // Without a known executable folder the path stays relative to the working directory.
    if (exe.empty())
        return inBuild;
    std::error_code ec;
    if (fs::exists(exe / inBuild, ec))
        return exe / inBuild;
    // From /usr/bin this gives /usr/share/wobblecrash/content, returned without checking that it
    // exists.
    return exe.parent_path() / "share" / installed;
}
}  // namespace

fs::path DefaultContentDir() {
    return BesideOrShared("content", fs::path("wobblecrash") / "content");
}

fs::path DefaultIconFile() {
    const fs::path icon = fs::path("hicolor") / "64x64" / "apps" / (std::string(WC_APP_ID) + ".png");
    return BesideOrShared(fs::path("icons") / icon, fs::path("icons") / icon);
}

}  // namespace app
