// The wobblecrash executable: parses the command line and starts the chosen mode.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Validate.h"
#include "engine/backends/sdl/Demo.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "wobblecrash: %s\n%s", parsed.error.c_str(), app::UsageText());
        return 2;
    }
    if (parsed.options.mode == app::Mode::Help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (parsed.options.mode == app::Mode::Validate) {
        const std::filesystem::path dir = parsed.options.validateDir
                                              ? std::filesystem::path(*parsed.options.validateDir)
                                              : app::DefaultContentDir();
        return app::RunValidate(dir, std::cout, std::cerr);
    }
    const app::Options& o = parsed.options;
    if (o.mode == app::Mode::Window && o.demo) {
        engine::sdl::DemoOptions demo;
        demo.width = o.windowWidth;
        demo.height = o.windowHeight;
        demo.frames = o.frames ? static_cast<int>(*o.frames) : 0;
        demo.screenshotFrame = o.screenshotFrame ? static_cast<int>(*o.screenshotFrame) : -1;
        if (!o.screenshotFile.empty())
            demo.screenshotPath = o.screenshotFile;
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        demo.contentDir =
            o.contentDir ? *o.contentDir : (ec ? "content" : (exe.parent_path() / "content").string());
        return engine::sdl::RunDemo(demo);
    }
    std::puts("wobblecrash: the game is not built yet; try --demo");
    return 0;
}
