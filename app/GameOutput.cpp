/*
 * Splits the game's two text streams into lines and decides line by line what the terminal shows.
 * Engine log lines enter through LogLine, which turns them into reports on the attached runtime's
 * diagnostics channel. The channel's echo comes back through the other stream into
 * DiagnosticsLine, where notes are held back, so both routes end in one filter.
 */
#include "app/GameOutput.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <streambuf>

#include "engine/core/Runtime.h"

namespace app {

// An output stream that hands each finished line (without its newline) to a function.
class GameOutput::LineStream final : private std::streambuf, public std::ostream {
public:
    // The streambuf base comes first, so it is already constructed when the ostream base receives
    // it.
    explicit LineStream(std::function<void(std::string_view)> sink)
        : std::ostream(this), _sink(std::move(sink)) {}
    // Text left without a final newline is still delivered as a last line.
    ~LineStream() override {
        if (!_line.empty())
            _sink(_line);
    }

private:
    using Traits = std::streambuf::traits_type;
    // No put area is ever set, so each character arrives here singly; a flush does not release a
    // partial line.
    std::streambuf::int_type overflow(std::streambuf::int_type c) override {
        if (Traits::eq_int_type(c, Traits::eof()))
            return Traits::not_eof(c);
        if (c == '\n') {
            // The sink's view points into _line and is valid only during this call.
            _sink(_line);
            _line.clear();
        } else {
            _line.push_back(static_cast<char>(c));
        }
        return c;
    }

    std::function<void(std::string_view)> _sink;
    std::string _line;
};

GameOutput::GameOutput(std::ostream& terminal, bool verbose)
    : _terminal(terminal),
      _verbose(verbose),
      _diagnostics(std::make_unique<LineStream>([this](std::string_view l) { DiagnosticsLine(l); })),
      _log(std::make_unique<LineStream>([this](std::string_view l) { LogLine(l); })) {}

GameOutput::~GameOutput() = default;

std::ostream& GameOutput::Diagnostics() {
    return *_diagnostics;
}

std::ostream& GameOutput::Log() {
    return *_log;
}

bool GameOutput::IsNoteCategory(std::string_view category) {
    return std::find(std::begin(kNoteCategories), std::end(kNoteCategories), category) !=
           std::end(kNoteCategories);
}

void GameOutput::DiagnosticsLine(std::string_view line) {
    // "wobblecrash [category] text"
    const auto open = line.find('[');
    // In "wobblecrash [seed] x" the brackets sit at 12 and 17, giving the four characters "seed".
    // A line without brackets is no note and is always shown.
    const auto close = line.find(']', open == std::string_view::npos ? 0 : open);
    const bool note = open != std::string_view::npos && close != std::string_view::npos &&
                      IsNoteCategory(line.substr(open + 1, close - open - 1));
    if (!note || _verbose)
        _terminal << line << '\n' << std::flush;
}

void GameOutput::LogLine(std::string_view line) {
    // "[Kind] text"
    std::string_view kind;
    std::string_view text = line;
    if (line.starts_with('[')) {
        // "[Log] hi" gives kind "Log" and text "hi"; without "] " the kind stays empty and the
        // whole line is the text.
        if (const auto close = line.find("] "); close != std::string_view::npos) {
            kind = line.substr(1, close - 1);
            text = line.substr(close + 2);
        }
    }
    if (kind == "Exception")
        return;
    const bool plain = kind == "Log";
    if (!_runtime) {
        if (!plain || _verbose)
            _terminal << line << '\n' << std::flush;
        return;
    }
    std::string category = plain ? "log" : std::string(kind);
    // The unsigned char parameter matters, since tolower is undefined for negative values.
    std::transform(category.begin(), category.end(), category.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    _runtime->Diagnostics().Report(category, text);
}

}  // namespace app
