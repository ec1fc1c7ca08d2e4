/*
 * Runs the game without a window for a bounded number of frames and turns the outcome into a JSON
 * report. Prepare builds the runtime and adds the modules, keeping raw pointers to those whose
 * figures the report needs; the runtime owns them. Step advances one frame until Done says stop,
 * and Finish writes the files. Since a quit destroys the modules, a small module of its own copies
 * their figures into the session first, and Report prefers that copy to asking the modules.
 */
#include "app/HeadlessSession.h"

#include <ostream>

#include "app/ArenaWatch.h"
#include "app/Autoplay.h"
#include "app/AutoplayGameArena.h"
#include "app/ExitCode.h"
#include "app/GameOutput.h"
#include "app/GameSession.h"
#include "app/HeadlessInputDriver.h"
#include "app/ReportGameHooks.h"
#include "app/SessionRecording.h"
#include "app/StateDump.h"
#include "core/SettingsStoreHolder.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/core/EngineModule.h"

namespace app {

// Takes the modules' part of the report at the quit, before the runtime destroys its modules.
class HeadlessSession::QuitSnapshot : public engine::EngineModule {
public:
    explicit QuitSnapshot(HeadlessSession& session) : _session(session) {}
    std::string_view ModuleName() const override { return "HeadlessReportSnapshot"; }
    void OnQuit(engine::Runtime&) override {
        // The figures come first: ModuleFigures leaves out the sections whose pointers are null,
        // so clearing them earlier would lose the input and autoplay parts.
        _session._figuresAtQuit = _session.ModuleFigures();
        _session._input = nullptr;
        _session._autoplay = nullptr;
    }

private:
    HeadlessSession& _session;
};

HeadlessSession::HeadlessSession(Options options, std::ostream& errors)
    : _options(std::move(options)), _errors(errors) {}

// Members are destroyed in reverse order of declaration, so without the explicit reset
// _figuresAtQuit would be gone before the runtime whose shutdown may write to it.
HeadlessSession::~HeadlessSession() {
    // The runtime first: its shutdown still writes the quit snapshot into this session's members.
    _runtime.reset();
}

int HeadlessSession::Prepare() {
    if (_options.replayFile) {
        _replay = std::make_unique<ReplayProfile>();
        if (const int code = PrepareReplay(_options, *_replay, _errors))
            return code;
    }
    std::vector<ScriptedEvent> events;
    if (_options.inputFile) {
        try {
            events = ReadScriptedInput(*_options.inputFile);
        } catch (const ScriptedInputError& e) {
            _errors << "wobblecrash: " << e.what() << '\n';
            return kExitRefused;
        }
    }
    GamePaths paths;
    if (const int code = PrepareProfile(_options, paths, _errors))
        return code;
    _wallStart = std::chrono::steady_clock::now();
    engine::HeadlessOptions headless;
    headless.frameDelta = _options.delta;
    // The runtime's folder is the diagnostics log's; the profile (store, analytics) is set by InstallGame.
    headless.profileDir = paths.logDir;
    _output = std::make_unique<GameOutput>(_errors, _options.verbose);
    headless.logOutput = &_output->Log();
    headless.diagnosticsOutput = &_output->Diagnostics();
    headless.seed = _options.seed;  // none: seeded from the clock, the seed reported
    if (_replay)
        headless.screen = _replay->recording->screen;
    _runtime = std::make_unique<engine::HeadlessRuntime>(std::move(headless));
    _output->Attach(_runtime.get());
    if (beforeInstall)
        beforeInstall(*_runtime);
    InstallGame(*_runtime, _options, paths);
    if (_options.inputFile)
        _input = &_runtime->AddModule<HeadlessInputDriver>(_runtime->Headless(), std::move(events));
    if (_options.autoplay)
        _autoplay = &_runtime->AddModule<Autoplay>(MakeGameArena());
    _runtime->AddModule<ReportGameHooks>(_recorder);
    _runtime->AddModule<QuitSnapshot>(*this);
    if (_replay) {
        // _replaying stays true when _replayer is set back to null, so Done and the report still
        // treat the run as a replay.
        _replayer = &_runtime->AddModule<SessionReplayer>(_replay->recording);
        _replaying = true;
    }
    if (_options.recordFile) {
        try {
            _runtime->AddModule<SessionRecorder>(*_options.recordFile, HashContentRoot(paths.contentDir));
            _recording = true;
        } catch (const RecordingError& e) {
            _errors << "wobblecrash: " << e.what() << '\n';
            return kExitRefused;
        }
    }
    _arena = &_runtime->AddModule<ArenaWatch>();
    return kExitOk;
}

bool HeadlessSession::Done() const {
    // Without a runtime there is nothing to step, so a session that was never prepared counts as
    // done.
    if (!_runtime || _runtime->IsShutDown())
        return true;
    // A replay ends with its recording, and the two limits below are not looked at. Otherwise the
    // first limit met ends the run: with 600 frames and 3 results asked for, a third result in
    // frame 400 stops it after 400 steps.
    if (_replaying)
        return !_replayer || _replayer->Finished();
    if (_options.frames && _frames >= *_options.frames)
        return true;
    return _options.untilResults && _recorder.ResultCount() >= *_options.untilResults;
}

void HeadlessSession::Step() {
    // The delta has to be set before the step that uses it, since recorded frames may differ in
    // length.
    if (_replayer)
        _runtime->SetFrameDelta(_replayer->NextDelta());
    _runtime->Step();
    if (_replayer) {
        _replayFrames = _replayer->FramesPlayed();
        _replayDivergences = _replayer->Divergences();
        if (_runtime->IsShutDown())
            _replayer = nullptr;
    }
    ++_frames;
}

nlohmann::ordered_json HeadlessSession::Report() const {
    RunFigures figures;
    figures.seed = _runtime->Random().SeedUsed();
    figures.frames = _frames;
    figures.gameTime = _runtime->Time().GameTime();
    figures.frameDelta = _options.delta;
    // Wall time runs from Prepare, just before the runtime is built, up to this call, so it
    // includes installing the game.
    figures.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    nlohmann::ordered_json report = _recorder.ToJson(figures);
    // After a quit the copy has to win: QuitSnapshot does not clear _arena, so asking again would
    // read a module that is gone. The sections join the recorder's at the top level, where an
    // equal key would be replaced.
    const nlohmann::ordered_json modules = _figuresAtQuit ? *_figuresAtQuit : ModuleFigures();
    for (const auto& [key, value] : modules.items())
        report[key] = value;
    return report;
}

// Builds the sections from whichever modules are present. A missing input or autoplay section
// means the run had no such module, while a zero inside one is a real count.
nlohmann::ordered_json HeadlessSession::ModuleFigures() const {
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    if (_input) {
        nlohmann::ordered_json clicks = nlohmann::ordered_json::array();
        for (const ClickOutcome& c : _input->Clicks()) {
            nlohmann::ordered_json entry = {
                {"t", c.time}, {"line", c.line}, {"click", c.path}, {"found", c.found}};
            // A found click can still say false here, either because its button was not
            // interactable or because the object has no button of its own.
            if (c.found)
                entry["interactable"] = c.interactable;
            else
                entry["missed"] = c.whyNot;
            clicks.push_back(std::move(entry));
        }
        report["input"] = {{"delivered", _input->Delivered()}, {"clicks", std::move(clicks)}};
    }
    if (_autoplay)
        report["autoplay"] = {
            {"taps", _autoplay->Taps()}, {"flips", _autoplay->Flips()}, {"plans", _autoplay->Plans()}};
    // No runtime here while the destructor's reset shuts it down (unique_ptr clears itself first).
    if ((_recording || _replaying) && _runtime && !_runtime->IsShutDown())
        report["store"] =
            StoreToJson(Orvel::HyperCasualTemplate::Managers::SettingsStoreHolder::Of(*_runtime).Entries());
    if (_replaying)
        report["replay"] = {{"frames", _replayFrames}, {"divergences", _replayDivergences}};
    if (_arena)
        report["arena"] = {{"escapes", _arena->Escapes()}, {"nanBodies", _arena->NanBodies()}};
    return report;
}

int HeadlessSession::Finish() {
    // Prepare can fail before the runtime exists, and the steps below dereference it.
    if (!_runtime)
        return kExitRefused;
    // This comes before Report, which reads the same recorder.
    if (!_runtime->IsShutDown())
        SettleReportMoney(_recorder);
    int code = kExitOk;
    std::string error;
    // The two files are written independently: a failed report does not stop the state dump, and a
    // dump that succeeds afterwards leaves the failure code as it is.
    if (_options.reportFile && !WriteJsonFile(*_options.reportFile, Report(), error)) {
        _errors << "wobblecrash: report: " << error << '\n';
        code = kExitRefused;
    }
    if (_options.dumpStateFile) {
        if (_runtime->IsShutDown()) {
            _errors << "wobblecrash: dump-state: the game quit before the end of the run; nothing to dump\n";
            code = kExitRefused;
        } else if (!WriteJsonFile(*_options.dumpStateFile, DumpState(*_runtime), error)) {
            _errors << "wobblecrash: dump-state: " << error << '\n';
            code = kExitRefused;
        }
    }
    return code;
}

int HeadlessSession::Run() {
    // Relies on kExitOk being zero: any other value ends the run before the first frame.
    if (const int code = Prepare())
        return code;
    while (!Done())
        Step();
    return Finish();
}

}  // namespace app
