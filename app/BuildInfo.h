#pragma once
// What `wobblecrash --version` prints: the project's version (CMakeLists.txt) and the git commit of the
// checkout it was built from ("" when built from a source archive; "-modified" when the tree had changes).
// The definitions are generated at build time (tools/cmake/BuildInfo.cmake).
#include <string>

namespace app {

const char* BuildVersion();
const char* BuildCommit();

// "wobblecrash 0.9.0 (commit 1234abcd5678)" or "wobblecrash 0.9.0".
inline std::string VersionText() {
    std::string text = "wobblecrash ";
    text += BuildVersion();
    if (*BuildCommit()) {
        text += " (commit ";
        text += BuildCommit();
        text += ')';
    }
    return text;
}

}  // namespace app
