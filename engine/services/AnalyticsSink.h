#pragma once
// The analytics service: events the game reports (custom events with one integer parameter, level-ups, the
// app activation) are appended as JSON lines to analytics.jsonl in the profile folder and kept in memory
// for tests and the state dump. One line per event:
//   {"time":"2026-12-23T05:30:12.345Z","event":"Level_start","parameters":{"level":1}}
// "level_up" carries {"level": N}; "app_activation" carries {}. Each line is flushed to the OS at once (not
// fsynced: losing the last event in a power cut is acceptable, slowing a frame is not). The sink takes no
// credentials and writes none. A file that cannot be opened or written is reported on the diagnostics
// callback; events are still kept in memory and the game goes on. The file is opened at the first event.
//
// The player can switch the sink off (SetEnabled(false), the settings menu's analytics switch): then events
// are dropped, neither written nor kept, and no file is created.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct AnalyticsEvent {
    std::string time;  // UTC, ISO 8601 with milliseconds
    std::string event;
    nlohmann::json parameters;  // an object
};

class AnalyticsSink {
public:
    using Diagnostics = std::function<void(std::string_view)>;
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kLevelUpEvent = "level_up";
    static constexpr const char* kAppActivationEvent = "app_activation";

    struct Options {
        std::filesystem::path folder;  // the profile folder; empty = memory only (no file)
        Diagnostics diagnostics;
        WallClock now;  // defaults to the system clock
    };

    explicit AnalyticsSink(Options options);
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    void CustomEvent(std::string_view name, std::string_view parameterName, std::int32_t value);
    void LevelUp(std::int32_t level);
    void AppActivation();

    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool Enabled() const { return _enabled; }

    // The latest events (at least kEventsKept / 2: the older half goes when the list is full, so a long
    // session does not grow with every event it sent); the file, when there is one, keeps them all.
    static constexpr std::size_t kEventsKept = 4096;
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    const std::filesystem::path& File() const { return _file; }

private:
    void Record(std::string_view name, nlohmann::json parameters);
    void Report(const std::string& message) const;

    Options _options;
    std::filesystem::path _file;
    std::FILE* _out = nullptr;
    bool _opened = false;  // the file was tried (once)
    bool _enabled = true;
    std::vector<AnalyticsEvent> _events;
};

}  // namespace engine
