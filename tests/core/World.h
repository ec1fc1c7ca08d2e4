#pragma once
// A fresh headless world per test: the runtime, its scheduler installed as rx's current one, unhandled
// task errors routed to the engine log as exceptions (as the game's start-up does), and a record of every
// engine log message.
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "reactive/Scheduler.h"

namespace coretest {

struct LoggedMessage {
    engine::LogKind kind;
    std::string text;
};

class World {
public:
    World() {
        rt.Scheduler().SetUnhandledErrorSink([this](std::string_view name, std::exception_ptr error) {
            unhandled.push_back(std::string(name) + ": " + engine::Logger::Describe(error));
            rt.Log().Exception(error);
        });
        logSubscription = rt.Log().Subscribe([this](const engine::LogMessage& m) {
            log.push_back({m.kind, std::string(m.text)});
        });
    }
    ~World() { logSubscription.Dispose(); }

    // Texts of the messages of one kind, in order.
    std::vector<std::string> Texts(engine::LogKind kind) const {
        std::vector<std::string> out;
        for (const auto& m : log) {
            if (m.kind == kind)
                out.push_back(m.text);
        }
        return out;
    }

    std::ostringstream output;
    engine::HeadlessRuntime rt{engine::HeadlessOptions{.logOutput = &output, .diagnosticsOutput = &output}};
    rx::Scheduler::CurrentScope scope{rt.Scheduler()};
    std::vector<LoggedMessage> log;
    std::vector<std::string> unhandled;
    rx::Disposable logSubscription;
};

}  // namespace coretest
