#pragma once
// Opens an external link (the store page) in the user's browser. Only plain https:// addresses pass: a
// host must follow the scheme, and no whitespace, control character or non-ASCII byte may appear (those
// belong percent-encoded in a URL). The address is handed to `xdg-open` as one argv element through
// posix_spawnp, never through a shell, so no character of it can be interpreted as a command. Anything
// refused is reported on the diagnostics callback and Open() returns false.
//
// Record mode (headless runs, tests) validates the same way and records the address instead of spawning.
// Spawned openers are reaped without blocking on later calls and on destruction; a non-zero exit is
// reported.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace engine {

class UrlOpener {
public:
    using Diagnostics = std::function<void(std::string_view)>;
    enum class Mode { Spawn, Record };

    explicit UrlOpener(Mode mode, Diagnostics diagnostics = {});
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    bool Open(std::string_view url);

    // Why `url` would be refused, or an empty string when it is acceptable.
    static std::string Refusal(std::string_view url);

    const std::vector<std::string>& Opened() const { return _opened; }  // every accepted address
    void ReapFinished();

private:
    void Report(const std::string& message) const;

    Mode _mode;
    Diagnostics _diagnostics;
    std::vector<std::string> _opened;
    std::vector<pid_t> _children;
};

}  // namespace engine
