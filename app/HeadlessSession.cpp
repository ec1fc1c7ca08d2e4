#include "app/HeadlessSession.h"

#include <ostream>

#include "app/ArenaWatch.h"
#include "app/Autoplay.h"
#include "app/AutoplayGameArena.h"
#include "app/GameSession.h"
#include "app/HeadlessInputDriver.h"
#include "app/ReportGameHooks.h"
#include "app/StateDump.h"
#include "engine/backends/headless/HeadlessRuntime.h"

namespace app {

HeadlessSession::HeadlessSession(Options options, std::ostream& errors)
    : _options(std::move(options)), _errors(errors) {}

HeadlessSession::~HeadlessSession() = default;

int HeadlessSession::Prepare() {
    std::vector<ScriptedEvent> events;
    if (_options.inputFile) {
        try {
            events = ReadScriptedInput(*_options.inputFile);
        } catch (const ScriptedInputError& e) {
            _errors << "wobblecrash: " << e.what() << '\n';
            return 2;
        }
    }
    GamePaths paths;
    if (const int code = PrepareProfile(_options, paths, _errors))
        return code;
    _wallStart = std::chrono::steady_clock::now();
    engine::HeadlessOptions headless;
    headless.frameDelta = _options.delta;
    headless.profileDir = paths.profileDir;
    headless.seed = _options.seed;  // none: seeded from the clock, the seed reported
    _runtime = std::make_unique<engine::HeadlessRuntime>(std::move(headless));
    if (beforeInstall)
        beforeInstall(*_runtime);
    InstallGame(*_runtime, _options, paths);
    if (_options.inputFile)
        _input = &_runtime->AddModule<HeadlessInputDriver>(_runtime->Headless(), std::move(events));
    if (_options.autoplay)
        _autoplay = &_runtime->AddModule<Autoplay>(MakeGameArena());
    _runtime->AddModule<ReportGameHooks>(_recorder);
    _arena = &_runtime->AddModule<ArenaWatch>();
    return 0;
}

bool HeadlessSession::Done() const {
    if (!_runtime || _runtime->IsShutDown())
        return true;
    if (_options.frames && _frames >= *_options.frames)
        return true;
    return _options.untilResults && _recorder.ResultCount() >= *_options.untilResults;
}

void HeadlessSession::Step() {
    _runtime->Step();
    ++_frames;
}

nlohmann::ordered_json HeadlessSession::Report() const {
    RunFigures figures;
    figures.seed = _runtime->Random().SeedUsed();
    figures.frames = _frames;
    figures.gameTime = _runtime->Time().GameTime();
    figures.frameDelta = _options.delta;
    figures.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    nlohmann::ordered_json report = _recorder.ToJson(figures);
    if (_input) {
        nlohmann::ordered_json clicks = nlohmann::ordered_json::array();
        for (const ClickOutcome& c : _input->Clicks()) {
            nlohmann::ordered_json entry = {
                {"t", c.time}, {"line", c.line}, {"click", c.path}, {"found", c.found}};
            if (c.found)
                entry["interactable"] = c.interactable;
            else
                entry["missed"] = c.whyNot;
            clicks.push_back(std::move(entry));
        }
        report["input"] = {{"delivered", _input->Delivered()}, {"clicks", std::move(clicks)}};
    }
    if (_autoplay)
        report["autoplay"] = {{"taps", _autoplay->Taps()}, {"flips", _autoplay->Flips()}};
    if (_arena)
        report["arena"] = {{"escapes", _arena->Escapes()}, {"nanBodies", _arena->NanBodies()}};
    return report;
}

int HeadlessSession::Finish() {
    if (!_runtime)
        return 2;
    if (!_runtime->IsShutDown())
        SettleReportMoney(_recorder);
    int code = 0;
    std::string error;
    if (_options.reportFile && !WriteJsonFile(*_options.reportFile, Report(), error)) {
        _errors << "wobblecrash: report: " << error << '\n';
        code = 2;
    }
    if (_options.dumpStateFile) {
        if (_runtime->IsShutDown()) {
            _errors << "wobblecrash: dump-state: the game quit before the end of the run; nothing to dump\n";
            code = 2;
        } else if (!WriteJsonFile(*_options.dumpStateFile, DumpState(*_runtime), error)) {
            _errors << "wobblecrash: dump-state: " << error << '\n';
            code = 2;
        }
    }
    return code;
}

int HeadlessSession::Run() {
    if (const int code = Prepare())
        return code;
    while (!Done())
        Step();
    return Finish();
}

}  // namespace app
