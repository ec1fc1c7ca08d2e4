#include "engine/log/Diagnostics.h"

#include <iostream>

namespace engine {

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
    if (!_out.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(_file.parent_path(), ec);
        _out.open(_file, std::ios::app);
        if (!_out) {
            // Reported once on the stream; the channel goes on without its file.
            _fileFailed = true;
            *_stream << "wobblecrash [diagnostics] cannot open " << _file.string() << " for writing\n";
            return;
        }
    }
    _out << '[' << category << "] " << text << '\n';
    _out.flush();
}

}  // namespace engine
