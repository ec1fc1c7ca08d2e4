/*
 * Passes a link to the installed opener or, without one, to xdg-open as a separate process. An
 * empty link and a missing desktop session are logged and start nothing.
 */
#include "screens/ExternalLinks.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"

extern char** environ;

namespace Orvel::HyperCasualTemplate::Screens {

namespace {

bool HasDesktopSession() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

void OpenWithDesktop(const std::string& link) {
    using Orvel::Utils::OrvelLog;
    if (link.empty()) {
        OrvelLog::LogError("[ExternalLinks] no link to open");
        return;
    }
    if (!HasDesktopSession()) {
        OrvelLog::Log("[ExternalLinks] no desktop session; not opening " + link);
        return;
    }
    std::string program = "xdg-open";
    // The argument array needs writable char pointers, so the program name and the link are copied
    // into local strings that outlive the spawn call.
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns an error number directly, so a nonzero result means the launch failed.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        OrvelLog::LogError("[ExternalLinks] cannot start xdg-open for " + link);
    // xdg-open returns at once; its child is reaped without blocking the frame.
    else
        waitpid(pid, nullptr, WNOHANG);
}

}  // namespace

ExternalLinks& ExternalLinks::Of(engine::Runtime& runtime) {
    return *runtime.Holder<ExternalLinks>();
}

void ExternalLinks::Open(const std::string& link) {
    if (_opener)
        _opener(link);
    else
        OpenWithDesktop(link);
}

}  // namespace Orvel::HyperCasualTemplate::Screens
