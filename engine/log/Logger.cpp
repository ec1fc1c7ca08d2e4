/*
 * Delivers log messages to an output stream and to subscribed listeners, and turns exceptions into
 * text. Assert and the exception methods all end in the four-argument Write, which prints first
 * and then calls the listeners on the caller's thread. Exception text goes to the diagnostics
 * channel before Write, so it is recorded there whatever the output switch says. Nothing here
 * takes a lock, so callers on several threads must coordinate their use of one logger.
 */
#include "engine/log/Logger.h"

#include <cxxabi.h>

#include <cstdlib>
#include <iostream>
#include <typeinfo>

#include "engine/log/Diagnostics.h"

namespace engine {

std::string_view ToString(LogKind kind) {
    switch (kind) {
        case LogKind::Error:
            return "Error";
        case LogKind::Assert:
            return "Assert";
        case LogKind::Warning:
            return "Warning";
        case LogKind::Log:
            return "Log";
        case LogKind::Exception:
            return "Exception";
    }
    return "Log";
}

namespace {
std::string ContextSuffix(const EngineObject* context) {
    if (!context)
        return {};
    return " (context: " + std::string(context->Name()) + " <" + context->GetType().FullName() + ">)";
}

// Works only while an exception is being handled; with none current, the ABI call gives null and
// the fixed word is returned.
std::string DemangledCurrentExceptionType() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return "exception";
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below. On failure the mangled
    // name is used instead.
    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type->name();
    std::free(name);
    return out;
}
}  // namespace

Logger::Logger(Diagnostics& diagnostics, std::ostream* output)
    : _diagnostics(diagnostics),
      _output(output ? output : &std::clog),
      _listeners(std::make_shared<Listeners>()) {}

Logger::~Logger() = default;

void Logger::Write(LogKind kind, std::string_view text, const EngineObject* context) {
    Write(kind, text, context, {});
}

void Logger::Write(LogKind kind, std::string_view text, const EngineObject* context,
                   std::string_view stackTrace) {
    if (_outputEnabled)
        *_output << '[' << ToString(kind) << "] " << text << ContextSuffix(context) << '\n';
    if (_listeners->entries.empty())
        return;
    // A listener may subscribe or unsubscribe others; it hears this message from the list as it was.
    auto snapshot = _listeners->entries;
    const LogMessage message{text, stackTrace, kind, context};
    // Iterating the copy also keeps a listener's function alive while it runs, even if it
    // unsubscribes itself.
    for (auto& [id, listener] : snapshot) {
        try {
            listener(message);
        } catch (...) {
            // Caught per listener, so the later ones still hear the message. Reporting through
            // Write instead would call the throwing listener again.
            _diagnostics.Report("exception", "log listener threw: " + Describe(std::current_exception()));
        }
    }
}

void Logger::Assert(bool condition, std::string_view text, const EngineObject* context) {
    if (!condition)
        Write(LogKind::Assert, text, context);
}

std::string Logger::Describe(std::exception_ptr error) {
    if (!error)
        return "unknown exception";
    try {
        // Rethrowing makes the exception current, which the type lookup in the handlers relies on.
        // A std::runtime_error("disk") gives "std::runtime_error: disk"; a thrown int gives "int".
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return DemangledCurrentExceptionType() + ": " + e.what();
    } catch (...) {
        return DemangledCurrentExceptionType();
    }
}

void Logger::Exception(std::exception_ptr error, const EngineObject* context) {
    const std::string text = Describe(error);
    _diagnostics.Report("exception", text + ContextSuffix(context));
    Write(LogKind::Exception, text, context);
}

void Logger::Exception(const std::exception& error, const EngineObject* context) {
    int status = 0;
    // typeid on the reference yields the dynamic type, so this overload also works outside a catch
    // block.
    char* name = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
    const std::string text =
        std::string(status == 0 && name ? name : typeid(error).name()) + ": " + error.what();
    std::free(name);
    _diagnostics.Report("exception", text + ContextSuffix(context));
    Write(LogKind::Exception, text, context);
}

void Logger::UnhandledException(std::string_view origin, std::exception_ptr error) {
    const std::string text = "unhandled error in " + std::string(origin) + ": " + Describe(error);
    _diagnostics.Report("exception", text);
    Write(LogKind::Exception, text, nullptr);
}

rx::Disposable Logger::Subscribe(Listener listener) {
    const auto id = _listeners->nextId++;
    _listeners->entries.emplace_back(id, std::move(listener));
    // The weak pointer lets the subscription outlive the logger; disposing it then does nothing.
    // Ids are not reused, so a late disposal can't remove another listener.
    std::weak_ptr<Listeners> weak = _listeners;
    return rx::Disposable::FromAction([weak, id] {
        if (auto l = weak.lock())
            std::erase_if(l->entries, [id](const auto& e) { return e.first == id; });
    });
}

}  // namespace engine
