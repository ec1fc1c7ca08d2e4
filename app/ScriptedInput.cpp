#include "app/ScriptedInput.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app {

namespace {

using engine::Key;

struct KeyName {
    const char* name;
    Key key;
};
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

class LineReader {
public:
    LineReader(const std::string& source, int line) : _source(source), _line(line) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw ScriptedInputError(fmt::format("{}:{}: {}", _source, _line, what));
    }

    double Number(const nlohmann::ordered_json& object, const char* field) const {
        auto it = object.find(field);
        if (it == object.end())
            Fail(fmt::format("missing field \"{}\"", field));
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            Fail(fmt::format("field \"{}\" must be a number, got {}", field, it->dump()));
        return it->get<double>();
    }

    std::string String(const nlohmann::ordered_json& value, const char* field) const {
        if (!value.is_string())
            Fail(fmt::format("field \"{}\" must be a string, got {}", field, value.dump()));
        return value.get<std::string>();
    }

private:
    const std::string& _source;
    int _line;
};

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

Key KeyFromName(std::string_view name) {
    for (const auto& k : kNamedKeys) {
        if (name == k.name)
            return k.key;
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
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
    while (std::getline(in, text)) {
        ++line;
        if (IsBlank(text))
            continue;
        const LineReader reader(source, line);
        nlohmann::ordered_json object;
        try {
            object = nlohmann::ordered_json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            reader.Fail(fmt::format("malformed JSON at column {}", e.byte));
        }
        if (!object.is_object())
            reader.Fail(fmt::format("expected a JSON object, got {}", object.dump()));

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
        if (previous && event.time < previous->time)
            reader.Fail(fmt::format("field \"t\" goes backwards: {} after {} on line {}", event.time,
                                    previous->time, previous->line));
        if (!action)
            reader.Fail("needs one of the fields \"pointer\", \"key\" or \"click\"");
        const std::string_view kind = action;
        if (kind != "pointer" && (object.contains("x") || object.contains("y")))
            reader.Fail(fmt::format("fields \"x\" and \"y\" belong to pointer events, not \"{}\"", kind));
        if (kind != "key" && object.contains("phase"))
            reader.Fail(fmt::format("field \"phase\" belongs to key events, not \"{}\"", kind));

        if (kind == "pointer") {
            const std::string phase = reader.String(object["pointer"], "pointer");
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
            pointer.position = {static_cast<float>(reader.Number(object, "x")),
                                static_cast<float>(reader.Number(object, "y"))};
            event.action = pointer;
        } else if (kind == "key") {
            const std::string name = reader.String(object["key"], "key");
            const Key key = KeyFromName(name);
            if (key == Key::Unknown)
                reader.Fail(fmt::format("field \"key\" names no known key: \"{}\"", name));
            ScriptedKey scripted{key, ScriptedKey::Phase::Press};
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
            std::string path = reader.String(object["click"], "click");
            if (path.empty() || path.front() == '/')
                reader.Fail(fmt::format("field \"click\" must start with a GUI type name, got \"{}\"", path));
            event.action = ScriptedClick{std::move(path)};
        }
        previous = event;
        events.push_back(std::move(event));
    }
    return events;
}

std::vector<ScriptedEvent> ReadScriptedInput(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw ScriptedInputError(
            fmt::format("cannot read input file {}: {}", file.string(), std::strerror(errno)));
    return ParseScriptedInput(in, file.string());
}

}  // namespace app
