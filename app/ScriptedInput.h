#pragma once
// Scripted input for headless runs: one JSON object per line, ordered by game time "t" (seconds):
//   {"t":1.0,"pointer":"down","x":270,"y":300}      a pointer event at screen pixels (origin bottom-left, y
//   up,
//                                                   as the engine's input); phases "down", "move", "up"
//   {"t":2.0,"key":"escape"}                        a key press: down at t, up one frame later
//   {"t":2.0,"key":"left","phase":"down"}           a key held from t until its "up" line (phase "up")
//   {"t":3.0,"click":"LobbyScreen/Panel/Play"}      a tap at the centre of a GUI object: the GUI type, then
//   the
//                                                   path below the controller's own object ("" = itself)
// Blank lines are skipped. The whole file is read and checked before the run starts, so a bad line stops
// the run before anything is simulated. Each error names "file:line", the field and what was expected.
// Times may repeat (events at one time keep their file order) but never go backwards. Numbers must be finite
// as floats (1e39 is refused); a line is at most kMaxLineBytes long and nested at most kMaxJsonDepth deep;
// the file must be a regular file (a folder or /dev/zero is an error, not an empty or endless script).
#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/Input.h"

namespace app {

struct ScriptedPointer {
    engine::PointerPhase phase = engine::PointerPhase::Down;
    engine::Vec2 position;
};
struct ScriptedKey {
    enum class Phase : std::uint8_t { Press, Down, Up };
    engine::Key key = engine::Key::Unknown;
    Phase phase = Phase::Press;  // Press: down, then up one frame later
};
struct ScriptedClick {
    std::string path;
};

struct ScriptedEvent {
    double time = 0;
    int line = 0;  // in the input file, for later reports
    std::variant<ScriptedPointer, ScriptedKey, ScriptedClick> action;
};

inline constexpr std::size_t kMaxLineBytes = 4096;
inline constexpr std::size_t kMaxJsonDepth = 8;

class ScriptedInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `source` names the file in messages. Throws ScriptedInputError for the first bad line.
std::vector<ScriptedEvent> ParseScriptedInput(std::istream& in, const std::string& source);
// Throws ScriptedInputError when the file cannot be read as well.
std::vector<ScriptedEvent> ReadScriptedInput(const std::filesystem::path& file);

// The key names the input file accepts ("escape", "space", "a", "f1", "backquote", ...).
engine::Key KeyFromName(std::string_view name);

}  // namespace app
