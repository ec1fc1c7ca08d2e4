#pragma once
// One headless run of the game (`wobblecrash --headless`): no window, no audio device, a fixed frame delta.
//
//   Prepare()  reads the scripted input (all of it, before anything runs), checks the profile, builds the
//              runtime, installs the game, the input driver and the autoplay player
//   Step()     one frame; Done() once --frames or --until-results is reached or the game quit
//   Finish()   settles the last result, writes --report and --dump-state
// Run() does all three. Every failure is one line on `errors` and exit code 2: a bad input file (naming
// file:line and field), a profile that cannot be used, a report or dump file that cannot be written.
// Without --frames and --until-results the run lasts until the game quits.
// --record FILE records the run (app/SessionRecording.h); --replay FILE plays a recording back, frame by
// frame with its deltas, and ends with its last frame. Both add the settings store at the end to the report
// ("store"), so a replay's report can be compared with the recorded run's and with another replay's.
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ReportRecorder.h"

namespace engine {
class HeadlessRuntime;
}

namespace app {

class HeadlessInputDriver;
class Autoplay;
class GameOutput;
class SessionRecorder;
class SessionReplayer;
struct ReplayProfile;
class ArenaWatch;

class HeadlessSession {
public:
    HeadlessSession(Options options, std::ostream& errors);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Runs on the fresh runtime before the game is installed (benchmarks register probes here).
    std::function<void(engine::HeadlessRuntime&)> beforeInstall;

    int Prepare();
    bool Done() const;
    void Step();
    int Finish();
    int Run();

    engine::HeadlessRuntime& Runtime() { return *_runtime; }
    ReportRecorder& Recorder() { return _recorder; }
    const HeadlessInputDriver* Input() const { return _input; }
    // The autoplay player (null without --autoplay, and once the runtime has shut down).
    const Autoplay* AutoplayPlayer() const { return _autoplay; }
    std::int64_t Frames() const { return _frames; }
    // The report as Finish() writes it. After the game quit itself (the developer reset) it holds what the
    // input driver and the autoplay player had at the quit: they are engine modules, gone with the runtime.
    nlohmann::ordered_json Report() const;

private:
    class QuitSnapshot;
    nlohmann::ordered_json ModuleFigures() const;
    Options _options;
    std::ostream& _errors;
    // Declared before the runtime: the runtime writes to it until it is gone.
    std::unique_ptr<GameOutput> _output;
    std::unique_ptr<ReplayProfile> _replay;  // outlives the runtime: its temporary profile goes last
    std::unique_ptr<engine::HeadlessRuntime> _runtime;
    ReportRecorder _recorder;
    HeadlessInputDriver* _input = nullptr;
    Autoplay* _autoplay = nullptr;
    std::optional<nlohmann::ordered_json> _figuresAtQuit;
    SessionReplayer* _replayer = nullptr;  // null again once the runtime has shut down (modules are gone)
    bool _replaying = false;
    std::size_t _replayFrames = 0;
    int _replayDivergences = 0;
    bool _recording = false;
    ArenaWatch* _arena = nullptr;
    std::int64_t _frames = 0;
    std::chrono::steady_clock::time_point _wallStart;
};

}  // namespace app
