// The wobblecrash executable: parses the command line and starts the chosen mode.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Validate.h"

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
    std::puts("wobblecrash: the game is not built yet");
    return 0;
}
