/*
 * Records game events as JSON lines in a file and in a bounded list in memory. The public event
 * methods only shape their parameters; Record does the work, from opening the file and stamping
 * the time to writing and keeping the event. File errors go to Report and do not stop the event
 * from being kept.
 */
#include "engine/services/AnalyticsSink.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fmt/core.h>

namespace engine {

namespace {
std::string IsoUtc(std::chrono::system_clock::time_point t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    // Division truncates towards zero, so times before 1970 need a correction: -1 ms becomes
    // second -1 and, below, millisecond 999.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    const int millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03}Z", buffer, millis);
}
}  // namespace

AnalyticsSink::AnalyticsSink(Options options) : _options(std::move(options)) {
    if (!_options.now)
        _options.now = [] { return std::chrono::system_clock::now(); };
    if (!_options.folder.empty())
        _file = _options.folder / kFileName;
}

AnalyticsSink::~AnalyticsSink() {
    if (_out)
        std::fclose(_out);
}

void AnalyticsSink::Report(const std::string& message) const {
    if (_options.diagnostics)
        _options.diagnostics(message);
}

void AnalyticsSink::CustomEvent(std::string_view name, std::string_view parameterName, std::int32_t value) {
    Record(name, nlohmann::json{{std::string(parameterName), value}});
}

void AnalyticsSink::LevelUp(std::int32_t level) {
    Record(kLevelUpEvent, nlohmann::json{{"level", level}});
}

void AnalyticsSink::AppActivation() {
    Record(kAppActivationEvent, nlohmann::json::object());
}

void AnalyticsSink::Record(std::string_view name, nlohmann::json parameters) {
    if (!_enabled)
        return;
    if (!_opened && !_file.empty()) {
        // Set before the attempt, so a file that cannot be opened is tried and reported once, not
        // at each event.
        _opened = true;
        _out = std::fopen(_file.c_str(), "ae");  // append, close-on-exec
        if (!_out)
            Report(fmt::format("analytics: cannot open {}: {}; events are kept in memory only",
                               _file.string(), std::strerror(errno)));
    }
    AnalyticsEvent event{IsoUtc(_options.now()), std::string(name), std::move(parameters)};
    if (_out) {
        const nlohmann::json line = {
            {"time", event.time}, {"event", event.event}, {"parameters", event.parameters}};
        // Names come from game code; invalid UTF-8 is replaced rather than allowed to throw mid-frame.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // The flush is checked too, since buffered text may only fail when it reaches the OS.
        if (std::fwrite(text.data(), 1, text.size(), _out) != text.size() || std::fflush(_out) != 0)
            Report(fmt::format("analytics: cannot write {} to {}: {}", event.event, _file.string(),
                               std::strerror(errno)));
    }
    // At 4096 events the oldest 2048 go, leaving 2049 after the push. Dropping half at once avoids
    // shifting the whole list for each new event.
    if (_events.size() >= kEventsKept)
        _events.erase(_events.begin(), _events.begin() + kEventsKept / 2);
    _events.push_back(std::move(event));
}

}  // namespace engine
