#include "engine/log/Diagnostics.h"

#include <iostream>

namespace engine {

namespace {
// The log file's cap: once a write would take it past this, the file becomes diagnostics.log.1 (replacing
// the older copy) and a fresh file starts, so the two together never hold much more than twice the cap.
constexpr std::streamoff kMaxLogBytes = 1024 * 1024;
}  // namespace

Diagnostics::Diagnostics(std::ostream* stream, std::filesystem::path profileDir)
    : _stream(stream ? stream : &std::cerr) {
    if (!profileDir.empty())
        _file = profileDir / "diagnostics.log";
}

void Diagnostics::Report(std::string_view category, std::string_view text) {
    std::lock_guard lock(_mutex);
    ++_count;
    *_stream << "wobblecrash [" << category << "] " << text << '\n';
    _stream->flush();
    if (_file.empty() || _fileFailed)
        return;
    auto open = [this] {
        std::error_code ec;
        std::filesystem::create_directories(_file.parent_path(), ec);
        _out.open(_file, std::ios::app);
        if (!_out) {
            // Reported once on the stream; the channel goes on without its file.
            _fileFailed = true;
            *_stream << "wobblecrash [diagnostics] cannot open " << _file.string() << " for writing\n";
            return false;
        }
        _out.seekp(0, std::ios::end);
        return true;
    };
    if (!_out.is_open() && !open())
        return;
    const auto size = static_cast<std::streamoff>(_out.tellp());
    const auto line = static_cast<std::streamoff>(category.size() + text.size() + 4);
    if (size > 0 && size + line > kMaxLogBytes) {
        // A failed rename only means a longer file.
        _out.close();
        std::error_code ec;
        std::filesystem::path older = _file;
        older += ".1";
        std::filesystem::rename(_file, older, ec);
        if (!open())
            return;
    }
    _out << '[' << category << "] " << text << '\n';
    _out.flush();
}

}  // namespace engine
