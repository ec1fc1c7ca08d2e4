#include "app/GameSession.h"

#include "app/Autoplay.h"
#include "app/AutoplayGameArena.h"

#include <iostream>

#include "app/HeadlessSession.h"
#include "app/Registration.h"
#include "app/Validate.h"
#include "core/OrvelLog.h"
#include "core/SettingsStoreHolder.h"
#include "engine/backends/sdl/WindowRun.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneLoading.h"
#include "engine/physics/PhysicsContentTypes.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/ProfileFolder.h"
#include "engine/services/QualityLevels.h"
#include "engine/store/SettingsStore.h"

namespace app {

int PrepareProfile(const Options& options, GamePaths& paths, std::ostream& errors) {
    paths.contentDir = options.contentDir ? std::filesystem::path(*options.contentDir) : DefaultContentDir();
    try {
        paths.profileDir =
            engine::PrepareProfileFolder(engine::ProfileFolderSources::FromEnvironment(options.profileDir));
        // Opened once here only to refuse a busy or newer store before any window or world exists; the
        // store is closed again (releasing the profile lock) and reopened by the game.
        engine::SettingsStore::Options store;
        store.folder = paths.profileDir;
        store.diagnostics = [&errors](std::string_view text) { errors << "wobblecrash: " << text << '\n'; };
        engine::SettingsStore probe(std::move(store));
    } catch (const std::exception& e) {
        errors << "wobblecrash: " << e.what() << '\n';
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(paths.contentDir, ec)) {
        errors << "wobblecrash: content root " << paths.contentDir.string() << " is not a folder\n";
        return 2;
    }
    return 0;
}

void InstallGame(engine::Runtime& runtime, const Options& options, const GamePaths& paths) {
    if (options.seed)
        runtime.Random().Seed(*options.seed);
    RegisterAllTypes(runtime);
    runtime.Holder<engine::Assets>()->SetRoot(paths.contentDir);
    // The player's saved state; held (with the profile lock) until the runtime shuts down.
    runtime.Holder<Orvel::HyperCasualTemplate::Managers::SettingsStoreHolder>()->Open(paths.profileDir);
    if (options.mode == Mode::Headless)
        engine::DeviceServices::Of(runtime).SetUrlOpenerMode(engine::UrlOpener::Mode::Record);
    engine::ApplyAuthoredPhysicsLayers(runtime);
    engine::ApplyAuthoredQualityLevels(runtime);
    // The logging facade's start-up (it silences the engine's own log output, as shipped).
    Orvel::Utils::RegisterOrvelLog(runtime);
    auto& scenes = engine::SceneLoading::Of(runtime);
    if (options.guiDemo)
        scenes.LoadSceneAsync(kGuiDemoScene);
    else if (!scenes.BuildList().empty())
        scenes.LoadSceneAsync(0);
}

int RunWindowGame(const Options& options) {
    GamePaths paths;
    if (const int code = PrepareProfile(options, paths, std::cerr))
        return code;
    engine::sdl::WindowRunOptions run;
    run.window.width = options.windowWidth;
    run.window.height = options.windowHeight;
    // The game is a 9 : 16 portrait view, boxed in a window of any shape; below 270 x 480 points its texts
    // stop being readable.
    run.window.portraitView = true;
    run.window.minWidth = 270;
    run.window.minHeight = 480;
    run.frames = options.frames ? static_cast<int>(*options.frames) : 0;
    run.screenshotFrame = options.screenshotFrame ? static_cast<int>(*options.screenshotFrame) : -1;
    if (!options.screenshotFile.empty())
        run.screenshotPath = options.screenshotFile;
    run.profileDir = paths.profileDir;
    return engine::sdl::RunWindow(run, [&](engine::Runtime& rt) {
        InstallGame(rt, options, paths);
        if (options.autoplay)
            rt.AddModule<Autoplay>(MakeGameArena());
    });
}

int RunHeadlessGame(const Options& options) {
    HeadlessSession session(options, std::cerr);
    return session.Run();
}

}  // namespace app
