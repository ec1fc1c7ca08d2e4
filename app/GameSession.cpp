#include "app/GameSession.h"

#include "app/Autoplay.h"
#include "app/AutoplayGameArena.h"
#include "app/ExitCode.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/GameOutput.h"
#include "app/HeadlessSession.h"
#include "app/PlayerMessage.h"
#include "app/Registration.h"
#include "app/Validate.h"
#include "core/OrvelLog.h"
#include "core/SettingsStoreHolder.h"
#include "engine/backends/sdl/WindowRun.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsContentTypes.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/ProfileFolder.h"
#include "engine/services/QualityLevels.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/FrameDriver.h"
#include "managers/MData.h"

namespace app {

namespace {
// Under a file-size limit (ulimit -f) a write past it raises SIGXFSZ, whose default ends the process: the
// game would vanish at its next save without a word. Ignored, the write fails with EFBIG like one on a full
// disk, and the store's full-disk handling tells the player and keeps the progress in memory.
void WritesPastTheFileSizeLimitFail() {
    std::signal(SIGXFSZ, SIG_IGN);
}
}  // namespace

int PrepareProfile(const Options& options, GamePaths& paths, std::ostream& errors) {
    WritesPastTheFileSizeLimitFail();
    paths.contentDir = options.contentDir ? std::filesystem::path(*options.contentDir) : DefaultContentDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(paths.contentDir, ec)) {
        errors << "wobblecrash: content root " << paths.contentDir.string() << " is not a folder\n";
        return kExitRefused;
    }
    // The same check as `wobblecrash validate`: a game on broken content would run with parts missing
    // (a level that never loads, a screen without its buttons), so it does not start; the errors are listed.
    std::ostringstream ignored, problems;
    if (RunValidate(paths.contentDir, ignored, problems) != kExitOk) {
        errors << problems.str() << "wobblecrash: the content in " << paths.contentDir.generic_string()
               << " has errors; the game does not start\n";
        return kExitRefused;
    }
    try {
        const auto sources = engine::ProfileFolderSources::FromEnvironment(options.profileDir);
        paths.profileDir = engine::PrepareProfileFolder(sources);
        paths.logDir = engine::PrepareFolder(engine::ResolveStateFolder(sources), "the log folder");
        paths.screenshotDir = engine::ResolvePicturesFolder(sources);
        // Opened once here only to refuse a busy or newer store before any window or world exists; the
        // store is closed again (releasing the profile lock) and reopened by the game.
        engine::SettingsStore::Options store;
        store.folder = paths.profileDir;
        store.diagnostics = [&errors](std::string_view text) { errors << "wobblecrash: " << text << '\n'; };
        engine::SettingsStore probe(std::move(store));
        if (options.startLevel)
            probe.SetInt("CurrentLevelNumber", *options.startLevel - 1);
    } catch (const std::exception& e) {
        errors << "wobblecrash: " << e.what() << '\n';
        return kExitRefused;
    }
    return kExitOk;
}

ReplayProfile::~ReplayProfile() {
    if (!temporary.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporary, ec);
    }
}

int PrepareReplay(Options& options, ReplayProfile& replay, std::ostream& errors) {
    WritesPastTheFileSizeLimitFail();
    const std::filesystem::path file = *options.replayFile;
    const std::filesystem::path contentDir =
        options.contentDir ? std::filesystem::path(*options.contentDir) : DefaultContentDir();
    try {
        auto recording = std::make_shared<SessionRecording>(ReadRecording(file));
        CheckRecordingContent(*recording, file, contentDir);
        replay.recording = std::move(recording);
    } catch (const std::exception& e) {
        errors << "wobblecrash: " << e.what() << '\n';
        return kExitRefused;
    }
    options.seed = replay.recording->seed;
    try {
        if (!options.profileDir) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "wobblecrash-replay-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("cannot make a temporary profile folder for the replay");
            replay.temporary = pattern;
            options.profileDir = pattern;
        }
        const auto folder =
            engine::PrepareProfileFolder(engine::ProfileFolderSources::FromEnvironment(options.profileDir));
        engine::SettingsStore::Options storeOptions;
        storeOptions.folder = folder;
        storeOptions.diagnostics = [&errors](std::string_view text) {
            errors << "wobblecrash: " << text << '\n';
        };
        engine::SettingsStore store(std::move(storeOptions));
        if (!store.Entries().empty())
            throw std::runtime_error("the replay's profile folder " + folder.string() +
                                     " holds saved settings already; give an empty folder (or no --profile)");
        RestoreStore(store, replay.recording->store);
    } catch (const std::exception& e) {
        errors << "wobblecrash: replay: " << e.what() << '\n';
        return kExitRefused;
    }
    return kExitOk;
}

void InstallGame(engine::Runtime& runtime, const Options& options, const GamePaths& paths) {
    // The runtime was made with the seed (so its random generator never used another); a clock seed was
    // reported by the generator itself.
    if (options.seed)
        runtime.Diagnostics().Report("seed", "random seed: " + std::to_string(*options.seed) + " (--seed)");
    RegisterAllTypes(runtime);
    runtime.Holder<engine::Assets>()->SetRoot(paths.contentDir);
    // The runtime's own folder is the log folder; the player's analytics go to the profile.
    auto& services = engine::DeviceServices::Of(runtime);
    services.SetAnalytics({paths.profileDir, {}, {}});
    // The player's saved state; held (with the profile lock) until the runtime shuts down. A tool or test
    // that opened the store itself beforehand (with its own options, such as a size cap) keeps its store.
    auto& storeHolder = *runtime.Holder<Orvel::HyperCasualTemplate::Managers::SettingsStoreHolder>();
    engine::SettingsStore& store =
        storeHolder.IsOpen() ? storeHolder.Store() : storeHolder.Open(paths.profileDir);
    // The player's analytics switch holds from the first event on (the app activation comes before the
    // player data is loaded); MData keeps the service in step with the switch afterwards.
    using Prefs = Orvel::HyperCasualTemplate::Managers::MData::PrefsNames;
    services.Analytics().SetEnabled(store.GetInt(Prefs::ANALYTICS, 1) != 0);
    if (options.mode == Mode::Headless)
        services.SetUrlOpenerMode(engine::UrlOpener::Mode::Record);
    engine::ApplyAuthoredPhysicsLayers(runtime);
    engine::ApplyAuthoredQualityLevels(runtime);
    // The logging facade's start-up (it silences the engine's own log output, as shipped).
    Orvel::Utils::RegisterOrvelLog(runtime);
    auto& scenes = engine::SceneLoading::Of(runtime);
    if (options.guiDemo)
        scenes.LoadSceneAsync(kGuiDemoScene);
    else if (options.graphicsDemo)
        scenes.LoadSceneAsync(kGraphicsDemoScene);
    else if (!scenes.BuildList().empty())
        scenes.LoadSceneAsync(0);
}

namespace {
// A window replay's clock: the recorded frame deltas, one per frame, whatever time really passes.
class RecordedDeltaDriver final : public engine::FrameDriver {
public:
    explicit RecordedDeltaDriver(std::shared_ptr<const SessionRecording> recording)
        : _recording(std::move(recording)) {}
    double NextRealDelta() override {
        return _next < _recording->frames.size() ? _recording->frames[_next++].delta
                                                 : engine::FixedDeltaDriver::kDefaultDelta;
    }

private:
    std::shared_ptr<const SessionRecording> _recording;
    std::size_t _next = 0;
};

// Refuses a --record file that cannot be written before any window opens.
int CheckRecordFile(const Options& options, std::ostream& errors) {
    if (!options.recordFile)
        return kExitOk;
    std::ofstream probe(*options.recordFile, std::ios::app);
    if (!probe) {
        errors << "wobblecrash: recording " << *options.recordFile << ": cannot be written\n";
        return kExitRefused;
    }
    return kExitOk;
}
}  // namespace

int RunWindowGame(const Options& given) {
    Options options = given;
    ReplayProfile replay;
    if (options.replayFile) {
        if (const int code = PrepareReplay(options, replay, std::cerr))
            return code;
    }
    if (const int code = CheckRecordFile(options, std::cerr))
        return code;
    GamePaths paths;
    if (const int code = PrepareProfile(options, paths, std::cerr))
        return code;
    engine::sdl::WindowRunOptions run;
    run.window.width = options.windowWidth;
    run.window.height = options.windowHeight;
    run.window.iconFile = DefaultIconFile().string();
    // The game is a 9 : 16 portrait view, boxed in a window of any shape; below 270 x 480 points its texts
    // stop being readable.
    run.window.portraitView = true;
    run.window.minWidth = 270;
    run.window.minHeight = 480;
    run.frames = options.frames ? static_cast<int>(*options.frames) : 0;
    run.screenshotFrame = options.screenshotFrame ? static_cast<int>(*options.screenshotFrame) : -1;
    if (!options.screenshotFile.empty())
        run.screenshotPath = options.screenshotFile;
    run.logDir = paths.logDir;
    run.screenshotFolder = paths.screenshotDir;
    run.seed = options.seed;
    GameOutput output(std::cerr, options.verbose);
    run.logOutput = &output.Log();
    run.diagnosticsOutput = &output.Diagnostics();
    run.screenshotSaved = [](engine::Runtime& rt, const std::string& path) {
        ShowPlayerMessage(rt, "Screenshot saved to " + path);
    };
    if (replay.recording) {
        // The window shows the recorded session: its size, its clock, its input (the player's is ignored;
        // closing the window still ends it).
        run.window.width = replay.recording->screen.width;
        run.window.height = replay.recording->screen.height;
        run.frames = static_cast<int>(replay.recording->frames.size());
        run.ignorePlayerInput = true;
        run.adjustRuntime = [recording = replay.recording](engine::RuntimeOptions& runtime) {
            runtime.frameDriver = std::make_unique<RecordedDeltaDriver>(recording);
        };
    }
    return engine::sdl::RunWindow(run, [&](engine::Runtime& rt) {
        output.Attach(&rt);
        InstallGame(rt, options, paths);
        if (options.autoplay)
            rt.AddModule<Autoplay>(MakeGameArena());
        if (replay.recording)
            rt.AddModule<SessionReplayer>(replay.recording, false);
        if (options.recordFile)
            rt.AddModule<SessionRecorder>(*options.recordFile, HashContentRoot(paths.contentDir));
    });
}

int RunHeadlessGame(const Options& options) {
    HeadlessSession session(options, std::cerr);
    return session.Run();
}

}  // namespace app
