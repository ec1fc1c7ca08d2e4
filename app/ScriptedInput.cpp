/*
 * Reads a line-based input script into a list of typed events, checking it completely before
 * returning any. ReadScriptedInput opens the file and hands the stream to ParseScriptedInput,
 * which takes one bounded line at a time, parses it as JSON, checks its fields against the kind of
 * action and appends one event. A LineReader made for each line puts the source and line number in
 * front of errors. The first error throws, so a caller never receives a partial list.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/JsonText.h"

namespace app {

namespace {

using engine::Key;

struct KeyName {
    const char* name;
    Key key;
};
// Several names may lead to one key: "enter" and "return" both give Return, and "back", "esc" and
// "escape" all give Escape. Names are matched exactly, in lower case.
constexpr std::array<KeyName, 13> kNamedKeys{{{"escape", Key::Escape},
                                              {"return", Key::Return},
                                              {"space", Key::Space},
                                              {"backspace", Key::Backspace},
                                              {"tab", Key::Tab},
                                              {"left", Key::Left},
                                              {"right", Key::Right},
                                              {"up", Key::Up},
                                              {"down", Key::Down},
                                              {"backquote", Key::Backquote},
                                              {"enter", Key::Return},
                                              {"back", Key::Escape},
                                              {"esc", Key::Escape}}};

// Checks field values for one line. It keeps a reference to the source name, so it must not
// outlive that string.
class LineReader {
public:
    LineReader(const std::string& source, int line) : _source(source), _line(line) {}

    // Being noreturn, it lets the checks below use a value right after a failed test without an
    // else branch.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ScriptedInputError(fmt::format("{}:{}: {}", _source, _line, what));
    }

    // A finite number that fits a float (times are kept as doubles, coordinates as floats): 1e39 is refused.
    double Number(const nlohmann::ordered_json& object, const char* field) const {
        auto it = object.find(field);
        if (it == object.end())
            Fail(fmt::format("missing field \"{}\"", field));
        // The type test comes first, because get<double> throws the JSON library's own exception
        // on a string or an object, and that would carry no file and line.
        if (!it->is_number() || !engine::FitsIn<float>(it->get<double>()))
            Fail(fmt::format("field \"{}\" must be a number, got {}", field, Shown(*it)));
        return it->get<double>();
    }

    std::string String(const nlohmann::ordered_json& value, const char* field) const {
        if (!value.is_string())
            Fail(fmt::format("field \"{}\" must be a string, got {}", field, Shown(value)));
        return value.get<std::string>();
    }

    // A value as the message shows it: cut, never the whole of a large value.
    static std::string Shown(const nlohmann::ordered_json& value) {
        return engine::CutForMessage(value.dump(), 60);  // nesting is bounded, so is the dump
    }

private:
    const std::string& _source;
    int _line;
};

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// One line of at most kMaxLineBytes characters; false at the end of the stream. A longer line (or an
// endless stream such as /dev/zero) sets `tooLong` and stops there.
bool ReadLine(std::istream& in, std::string& text, bool& tooLong) {
    text.clear();
    tooLong = false;
    // Reads the buffer directly, so the length limit applies to each character as it arrives and
    // an endless line never piles up in memory.
    std::streambuf* buffer = in.rdbuf();
    // Tells a last line without a newline, which is returned, from the real end of the stream,
    // where nothing was read.
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n')
            return true;
        // Tested after the newline check and before the append: a line of exactly kMaxLineBytes
        // characters passes, and one more character trips the limit. The rest of the line stays
        // unread, so the caller has to stop here, as ParseScriptedInput does.
        if (text.size() >= kMaxLineBytes) {
            tooLong = true;
            return true;
        }
        text.push_back(static_cast<char>(c));
    }
    return any;
}

}  // namespace

Key KeyFromName(std::string_view name) {
    for (const auto& k : kNamedKeys) {
        if (name == k.name)
            return k.key;
    }
    // This arithmetic, like that for digits and function keys below, needs the enum values of each
    // group to be consecutive and in order.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
    // A lone "f" was already taken as the letter. For "f12", n becomes 1 and then 12, which gives
    // F1 + 11; "f0" and "f13" fall through to Unknown.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9')
                return Key::Unknown;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12)
            return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    return Key::Unknown;
}

std::vector<ScriptedEvent> ParseScriptedInput(std::istream& in, const std::string& source) {
    std::vector<ScriptedEvent> events;
    std::string text;
    int line = 0;
    std::optional<ScriptedEvent> previous;
    bool tooLong = false;
    while (ReadLine(in, text, tooLong)) {
        // Counted before blank lines are skipped, so the numbers in messages match the file.
        ++line;
        const LineReader reader(source, line);
        if (tooLong)
            reader.Fail(fmt::format("the line is longer than {} bytes", kMaxLineBytes));
        if (IsBlank(text))
            continue;
        std::string error;
        std::optional<nlohmann::ordered_json> parsed =
            engine::ParseOrderedJsonText(text, engine::JsonLimits{kMaxJsonDepth, 0}, error);
        if (!parsed) {
            // "line 1, column 9: ..." of the one-line text: the column is what tells, with the reason
            // unless it is a plain syntax error.
            std::string where = error.substr(std::min(error.find("column "), error.size()));
            if (const auto plain = where.find(": JSON syntax error: syntax error");
                plain != std::string::npos)
                where.resize(plain);
            reader.Fail("malformed JSON at " + where);
        }
        const nlohmann::ordered_json& object = *parsed;
        if (!object.is_object())
            reader.Fail(fmt::format("expected a JSON object, got {}", LineReader::Shown(object)));

        // Names the action field seen so far. It points at string literals, so it stays valid
        // after the loop, and a second action on the line is refused while the fields are being
        // walked.
        const char* action = nullptr;
        for (const auto& [key, value] : object.items()) {
            const bool isAction = key == "pointer" || key == "key" || key == "click";
            if (!isAction && key != "t" && key != "x" && key != "y" && key != "phase")
                reader.Fail(fmt::format("unknown field \"{}\"", key));
            if (isAction && action)
                reader.Fail(
                    fmt::format("fields \"{}\" and \"{}\" cannot be combined on one line", action, key));
            if (isAction)
                action = key == "pointer" ? "pointer" : key == "key" ? "key" : "click";
        }

        ScriptedEvent event;
        event.line = line;
        event.time = reader.Number(object, "t");
        if (event.time < 0)
            reader.Fail(fmt::format("field \"t\" must be at least 0, got {}", event.time));
        // Equal times pass: 2.0 after 2.0 is accepted, 1.5 after 2.0 is refused. Consumers can
        // therefore rely on the list being sorted by time.
        if (previous && event.time < previous->time)
            reader.Fail(fmt::format("field \"t\" goes backwards: {} after {} on line {}", event.time,
                                    previous->time, previous->line));
        // Must precede the string_view below, which may not be built from a null pointer.
        if (!action)
            reader.Fail("needs one of the fields \"pointer\", \"key\" or \"click\"");
        const std::string_view kind = action;
        if (kind != "pointer" && (object.contains("x") || object.contains("y")))
            reader.Fail(fmt::format("fields \"x\" and \"y\" belong to pointer events, not \"{}\"", kind));
        if (kind != "key" && object.contains("phase"))
            reader.Fail(fmt::format("field \"phase\" belongs to key events, not \"{}\"", kind));

        if (kind == "pointer") {
            const std::string phase = reader.String(object.at("pointer"), "pointer");
            ScriptedPointer pointer;
            if (phase == "down")
                pointer.phase = engine::PointerPhase::Down;
            else if (phase == "move")
                pointer.phase = engine::PointerPhase::Move;
            else if (phase == "up")
                pointer.phase = engine::PointerPhase::Up;
            else
                reader.Fail(
                    fmt::format("field \"pointer\" must be \"down\", \"move\" or \"up\", got \"{}\"", phase));
            // Number has already made sure that both values fit a float, so the narrowing stays in
            // range. A missing x or y fails there too.
            pointer.position = {static_cast<float>(reader.Number(object, "x")),
                                static_cast<float>(reader.Number(object, "y"))};
            event.action = pointer;
        } else if (kind == "key") {
            const std::string name = reader.String(object.at("key"), "key");
            const Key key = KeyFromName(name);
            if (key == Key::Unknown)
                reader.Fail(fmt::format("field \"key\" names no known key: \"{}\"", name));
            ScriptedKey scripted{key, ScriptedKey::Phase::Press};
            // The object is const, and operator[] on a const JSON object requires the key to
            // exist, so this test has to come first.
            if (object.contains("phase")) {
                const std::string phase = reader.String(object["phase"], "phase");
                if (phase == "down")
                    scripted.phase = ScriptedKey::Phase::Down;
                else if (phase == "up")
                    scripted.phase = ScriptedKey::Phase::Up;
                else
                    reader.Fail(fmt::format("field \"phase\" must be \"down\" or \"up\", got \"{}\"", phase));
            }
            event.action = scripted;
        } else {
            std::string path = reader.String(object.at("click"), "click");
            // An empty path or one that starts with a slash would have no GUI type in front.
            // Whether the named object exists is not checked here.
            if (path.empty() || path.front() == '/')
                reader.Fail(fmt::format("field \"click\" must start with a GUI type name, got \"{}\"", path));
            event.action = ScriptedClick{std::move(path)};
        }
        // Copied before the move below, which may leave the event's click path empty.
        previous = event;
        events.push_back(std::move(event));
    }
    return events;
}

std::vector<ScriptedEvent> ReadScriptedInput(const std::filesystem::path& file) {
    // Only a regular file: a folder would read as an empty script, a device like /dev/zero never ends.
    std::error_code ec;
    // A missing file is let through on purpose to the open below, whose message carries the
    // system's reason.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
        throw ScriptedInputError(fmt::format("input file {} is not a regular file", file.string()));
    std::ifstream in(file);
    if (!in)
        throw ScriptedInputError(
            fmt::format("cannot read input file {}: {}", file.string(), std::strerror(errno)));
    return ParseScriptedInput(in, file.string());
}

}  // namespace app
