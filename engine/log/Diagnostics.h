#pragma once
// The diagnostics channel: the engine's own reports that must never be silenced (bad arguments, content
// errors, store problems, the random seed, unhandled exceptions). Every report goes to the error stream
// (stderr by default) and, when a profile folder is set, is appended to <profile>/diagnostics.log.
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class Diagnostics {
public:
    // `stream` null means std::cerr. An empty profile folder means no log file.
    explicit Diagnostics(std::ostream* stream = nullptr, std::filesystem::path profileDir = {});

    // `category`: a short tag such as "exception", "content", "argument", "store", "seed". Thread-safe.
    void Report(std::string_view category, std::string_view text);

    const std::filesystem::path& LogFile() const { return _file; }
    std::size_t ReportCount() const { return _count; }

private:
    std::mutex _mutex;
    std::ostream* _stream;
    std::filesystem::path _file;
    std::ofstream _out;
    bool _fileFailed = false;
    std::size_t _count = 0;
};

}  // namespace engine
