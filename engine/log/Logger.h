#pragma once
// The engine log: messages of five kinds, each with an optional context object. The game may silence the
// engine's own output (SetOutputEnabled(false)); listeners of the message event hear every message even
// then. Exceptions also go to the diagnostics channel, which is never silenced.
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineObject.h"
#include "reactive/Disposable.h"

namespace engine {

class Diagnostics;

enum class LogKind : std::uint8_t { Error, Assert, Warning, Log, Exception };
std::string_view ToString(LogKind kind);

struct LogMessage {
    std::string_view text;
    std::string_view stackTrace;  // empty unless the writer supplied one (the engine records none itself)
    LogKind kind;
    const EngineObject* context;  // may be null; valid during the call only
};

class Logger {
public:
    using Listener = std::function<void(const LogMessage&)>;

    // `output` null means std::clog.
    Logger(Diagnostics& diagnostics, std::ostream* output = nullptr);
    ~Logger();

    void Write(LogKind kind, std::string_view text, const EngineObject* context = nullptr);
    // With the stack trace the caller holds (a crash handler's, a script's); listeners receive it, the
    // engine's own output leaves it out.
    void Write(LogKind kind, std::string_view text, const EngineObject* context, std::string_view stackTrace);
    void Error(std::string_view text, const EngineObject* context = nullptr) {
        Write(LogKind::Error, text, context);
    }
    void Warning(std::string_view text, const EngineObject* context = nullptr) {
        Write(LogKind::Warning, text, context);
    }
    void Log(std::string_view text, const EngineObject* context = nullptr) {
        Write(LogKind::Log, text, context);
    }
    // Writes an Assert message when `condition` is false.
    void Assert(bool condition, std::string_view text, const EngineObject* context = nullptr);
    // "<exception type>: <what()>", also reported on the diagnostics channel.
    void Exception(std::exception_ptr error, const EngineObject* context = nullptr);
    void Exception(const std::exception& error, const EngineObject* context = nullptr);
    // An error that ended a routine or task nobody awaited, named after where it ran.
    void UnhandledException(std::string_view origin, std::exception_ptr error);

    bool OutputEnabled() const { return _outputEnabled; }
    void SetOutputEnabled(bool enabled) { _outputEnabled = enabled; }

    // Every message, in writing order. A listener that throws is reported on the diagnostics channel.
    rx::Disposable Subscribe(Listener listener);

    // Text of an exception for messages: "std::runtime_error: what" (type name when the runtime can tell).
    static std::string Describe(std::exception_ptr error);

private:
    struct Listeners {
        std::uint64_t nextId = 1;
        std::vector<std::pair<std::uint64_t, Listener>> entries;
    };
    Diagnostics& _diagnostics;
    std::ostream* _output;
    bool _outputEnabled = true;
    std::shared_ptr<Listeners> _listeners;
};

}  // namespace engine
