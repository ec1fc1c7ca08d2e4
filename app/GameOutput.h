#pragma once
// What the game prints, so that a normal run is quiet: warnings and errors reach the terminal, everything
// else only the diagnostics log file (in the profile folder with --profile, else $XDG_STATE_HOME).
//
// The runtime writes to two streams, and the game hands it these two:
// - Diagnostics(): the diagnostics channel's echo ("wobblecrash [category] text"). Reports of the note
//   categories (kNoteCategories: the seed used, where a screenshot went, screen messages, engine log
//   lines) are dropped from the terminal unless --verbose; every other report passes to `terminal`.
//   The channel itself has already put the report in its log file either way.
// - Log(): the engine log's output ("[Kind] text"). Each line becomes a report on the runtime's
//   diagnostics channel (so the log file holds it): "[Log]" lines as notes (category "log"), warnings,
//   errors and asserts as reports the terminal shows; "[Exception]" lines are dropped, the log has
//   reported those on the channel itself. Lines written before Attach() go straight to `terminal`
//   unless they are plain log lines.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace app {

class GameOutput {
public:
    static constexpr std::string_view kNoteCategories[] = {"seed", "screenshot", "message", "log"};

    GameOutput(std::ostream& terminal, bool verbose);
    ~GameOutput();
    GameOutput(const GameOutput&) = delete;
    GameOutput& operator=(const GameOutput&) = delete;

    std::ostream& Diagnostics();
    std::ostream& Log();
    // The runtime whose diagnostics channel receives the log's lines (null: detached).
    void Attach(engine::Runtime* runtime) { _runtime = runtime; }
    bool Verbose() const { return _verbose; }

    static bool IsNoteCategory(std::string_view category);

private:
    class LineStream;
    void DiagnosticsLine(std::string_view line);
    void LogLine(std::string_view line);

    std::ostream& _terminal;
    bool _verbose;
    engine::Runtime* _runtime = nullptr;
    std::unique_ptr<LineStream> _diagnostics;
    std::unique_ptr<LineStream> _log;
};

}  // namespace app
