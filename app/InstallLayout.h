#pragma once
// Where the game finds its own files, relative to the executable, so the build tree and an installed copy
// both run from any working directory:
//   build tree   <build>/wobblecrash, <build>/content/, <build>/icons/hicolor/
//   installed    <prefix>/bin/wobblecrash, <prefix>/share/wobblecrash/content/, <prefix>/share/icons/hicolor/
// (`cmake --install` and the packages lay it out so; see the top CMakeLists.txt.)
#include <filesystem>

namespace app {

// The folder of the running executable (from /proc/self/exe); empty when it cannot be told.
std::filesystem::path ExecutableDir();
// The game's content root.
std::filesystem::path DefaultContentDir();
// The 64-pixel application icon the window shows (may not exist: the window then keeps the default).
std::filesystem::path DefaultIconFile();

}  // namespace app
