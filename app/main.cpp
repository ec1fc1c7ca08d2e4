// The wobblecrash executable: parses the command line and starts the chosen mode.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Balance.h"
#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "app/RenderPreviews.h"
#include "app/Validate.h"
#include "engine/backends/sdl/Demo.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "wobblecrash: %s\n%s", parsed.error.c_str(), app::UsageText());
        return app::kExitRefused;
    }
    const app::Options& o = parsed.options;
    // Help and version are answered before the content directory is worked out, so neither depends
    // on one.
    if (o.mode == app::Mode::Help) {
        std::fputs(app::UsageText(), stdout);
        return app::kExitOk;
    }
    if (o.mode == app::Mode::Version) {
        std::puts(app::VersionText().c_str());
        return app::kExitOk;
    }
    // Used by validate, the previews and the demo. The balance and game modes get the options
    // instead and not this path.
    const std::filesystem::path contentDir =
        o.contentDir ? std::filesystem::path(*o.contentDir) : app::DefaultContentDir();
    if (o.mode == app::Mode::Validate) {
        // The directory given to validate wins over the content directory option, which wins over
        // the default.
        return app::RunValidate(o.validateDir ? std::filesystem::path(*o.validateDir) : contentDir, std::cout,
                                std::cerr);
    }
    // previewsDir has to be set in this mode, as it is dereferenced without a test.
    if (o.mode == app::Mode::RenderPreviews)
        return app::RunRenderPreviews(contentDir, *o.previewsDir, std::cout, std::cerr);
    if (o.mode == app::Mode::Balance)
        return app::RunBalance(o, std::cerr);
    if (o.mode == app::Mode::Window && o.demo) {
        engine::sdl::DemoOptions demo;
        demo.width = o.windowWidth;
        demo.height = o.windowHeight;
        // A missing frame count and an explicit 0 look the same to the demo, while a missing
        // screenshot frame becomes -1 and stays distinct from frame 0.
        demo.frames = o.frames ? static_cast<int>(*o.frames) : 0;
        demo.screenshotFrame = o.screenshotFrame ? static_cast<int>(*o.screenshotFrame) : -1;
        if (!o.screenshotFile.empty())
            demo.screenshotPath = o.screenshotFile;
        demo.contentDir = contentDir.string();
        return engine::sdl::RunDemo(demo);
    }
    if (o.mode == app::Mode::Headless)
        return app::RunHeadlessGame(o);
    // Reached by whatever no branch above has taken, such as window mode without the demo.
    return app::RunWindowGame(o);
}
