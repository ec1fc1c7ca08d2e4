/*
 * Gives a test its own directory, named from the process id and a counter, so parallel processes
 * and several instances in one process do not collide.
 */
#pragma once
// A fresh folder under the system temp dir per test, removed afterwards; shared by every suite.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("wc-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a leftover folder of the same name is cleared first.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name, const std::string& text = {}) const {
        const auto p = _path / name;
        // Empty text creates no file; the caller just gets the path.
        if (!text.empty())
            std::ofstream(p) << text;
        return p.string();
    }

private:
    std::filesystem::path _path;
};

}  // namespace testsupport
