#pragma once
// The logging facade game code calls instead of the engine log. Every write is prepared as an engine log
// call and handed, unevaluated, to one gate; the shipped configuration keeps the gate closed, so nothing is
// formatted or written. Development builds (and tests) open it with SetGateOpen(true).
// Independently, the facade listens to the engine's log-message event and keeps the newest 100 messages
// that pass LogFilter (exceptions always pass) in a buffer, newest first.
//
// Writes that must not depend on the gate (authoring errors, framework warnings) go through Report, which
// writes to the engine log directly: game code never calls the engine log itself.
//
// Init (registered as a start-up hook by RegisterOrvelLog) creates the persistent "OrvelLog [Created in
// runtime]" object, starts buffering and switches the engine's own log output off. All state lives on the
// current runtime.
#include <exception>
#include <string>
#include <string_view>

#include <fmt/args.h>
#include <fmt/format.h>

#include "core/ExtendedStack.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/log/Logger.h"

namespace Orvel::Utils {

class OrvelLog final : public engine::Component {
    ENGINE_TYPE(OrvelLog, engine::Component)

public:
    static constexpr int c_BufferSize = 100;

    class Message {
    public:
        Message(engine::LogKind type, std::string condition, std::string stackTrace)
            : Type(type), Condition(std::move(condition)), StackTrace(std::move(stackTrace)) {}
        const engine::LogKind Type;
        const std::string Condition;
        const std::string StackTrace;
        std::string ToString() const;
        std::string ToColoredString() const;
        bool operator==(const Message& o) const {
            return Type == o.Type && Condition == o.Condition && StackTrace == o.StackTrace;
        }
    };

    // --- writes -------------------------------------------------------------------------------------------
    template <class T>
    static void Log(const T& message) {
        CheckLog([&](engine::Logger& log) { log.Log(fmt::to_string(message)); });
    }
    static void Log(std::string_view message, const engine::EngineObject* context = nullptr) {
        CheckLog([&](engine::Logger& log) { log.Log(message, context); });
    }
    static void LogWarning(std::string_view message, const engine::EngineObject* context = nullptr) {
        CheckLog([&](engine::Logger& log) { log.Warning(message, context); });
    }
    static void LogError(std::string_view message, const engine::EngineObject* context = nullptr) {
        CheckLog([&](engine::Logger& log) { log.Error(message, context); });
    }
    // Composite formatting: "{0}", "{1}" … refer to the arguments.
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        CheckLog([&](engine::Logger& log) { log.Log(fmt::format(fmt::runtime(format), args...)); });
    }
    template <class... Args>
    static void LogWarningFormat(std::string_view format, const Args&... args) {
        CheckLog([&](engine::Logger& log) { log.Warning(fmt::format(fmt::runtime(format), args...)); });
    }
    template <class... Args>
    static void LogErrorFormat(std::string_view format, const Args&... args) {
        CheckLog([&](engine::Logger& log) { log.Error(fmt::format(fmt::runtime(format), args...)); });
    }
    static void LogException(std::exception_ptr e) {
        CheckLog([&](engine::Logger& log) { log.Exception(e); });
    }
    // Past the gate: straight to the engine log (which the shipped configuration switches off at start-up, so
    // these stay silent there too, but the buffer and the debug tools still see them). For authoring errors
    // and framework warnings that must be seen whatever the gate says.
    static void Report(engine::LogKind kind, std::string_view message,
                       const engine::EngineObject* context = nullptr) {
        if (engine::Logger* log = EngineLog())
            log->Write(kind, message, context);
    }

    // --- buffer and switches
    // --------------------------------------------------------------------------------
    static void Init(engine::Runtime& runtime);
    static void SetLogFilter(engine::LogKind kind);
    static engine::LogKind LogFilter();
    // Detaches the buffer handler, then attaches it again when `value` (never twice).
    static void SetHandlingEnabled(bool value);
    static bool HandlingEnabled();
    static bool GUIEnabled();
    static void SetGUIEnabled(bool value);
    static void Clear();
    // Null during shutdown.
    static const ExtendedStack<Message>* CurrentMessages();

    static bool GateOpen();
    static void SetGateOpen(bool open);

    void OnDestroyed() override { SetHandlingEnabled(false); }

private:
    static engine::Logger* EngineLog() {
        engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
        return runtime ? &runtime->Log() : nullptr;
    }
    template <class Prepared>
    static void CheckLog(Prepared&& prepared) {
        engine::Logger* log = EngineLog();
        if (log && GateOpen())
            prepared(*log);
    }
    static void HandleLog(const engine::LogMessage& message);
    static void RemoveAll(const std::function<bool(const Message&)>& predicate);
};

// Adds the facade's initialisation to the runtime's start-up hooks.
void RegisterOrvelLog(engine::Runtime& runtime);

}  // namespace Orvel::Utils
