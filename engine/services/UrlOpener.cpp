/*
 * Checks a link, then records it or starts xdg-open with it, and remembers the address once that
 * step succeeds. Open first collects finished children so that zombies do not pile up between
 * calls, and the destructor does so once more. Process ids stay in _children until waitpid settles
 * them.
 */
#include "engine/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <fmt/core.h>

extern char** environ;

namespace engine {

namespace {
constexpr std::string_view kScheme = "https://";
constexpr std::size_t kMaxLength = 4096;
}  // namespace

UrlOpener::UrlOpener(Mode mode, Diagnostics diagnostics)
    : _mode(mode), _diagnostics(std::move(diagnostics)) {}

UrlOpener::~UrlOpener() {
    ReapFinished();
}

void UrlOpener::Report(const std::string& message) const {
    if (_diagnostics)
        _diagnostics(message);
}

std::string UrlOpener::Refusal(std::string_view url) {
    if (url.size() > kMaxLength)
        return fmt::format("longer than {} characters", kMaxLength);
    if (url.substr(0, kScheme.size()) != kScheme)
        return "only https:// addresses are opened";
    for (const char c : url) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and match the
        // first test below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return "contains whitespace or a control character";
        if (byte >= 0x80)
            return "contains a non-ASCII byte (percent-encode it)";
    }
    const std::string_view rest = url.substr(kScheme.size());
    const std::size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty())
        return "has no host";
    return {};
}

bool UrlOpener::Open(std::string_view url) {
    ReapFinished();
    if (const std::string why = Refusal(url); !why.empty()) {
        // The address is quoted by fmt's debug format so control characters stay visible in the report.
        Report(fmt::format("open URL refused: {:?} {}", std::string(url), why));
        return false;
    }
    std::string address(url);
    if (_mode == Mode::Record) {
        _opened.push_back(std::move(address));
        return true;
    }
    char program[] = "xdg-open";
    char* argv[] = {program, address.data(), nullptr};
    pid_t child = 0;
    // The error number is the return value, not errno, which is why err goes to strerror.
    const int err = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (err != 0) {
        Report(fmt::format("open URL {}: cannot start xdg-open: {}", address, std::strerror(err)));
        return false;
    }
    _children.push_back(child);
    _opened.push_back(std::move(address));
    return true;
}

void UrlOpener::ReapFinished() {
    for (auto it = _children.begin(); it != _children.end();) {
        int status = 0;
        const pid_t done = waitpid(*it, &status, WNOHANG);
        // 0 means still running. A result of -1 carries no status, so that entry is dropped
        // without a report.
        if (done == 0) {
            ++it;
            continue;
        }
        // Exit code 3 is reported as 3 and death by signal 9 as 137, as shells do.
        if (done == *it && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            Report(fmt::format("open URL: xdg-open ended with status {}",
                               WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
        it = _children.erase(it);
    }
}

}  // namespace engine
