// libFuzzer target: the command line; the input is the arguments separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    const app::ParseResult r = app::ParseCommandLine(args);
    // A parse either fails with a reason or gives numbers inside their documented ranges.
    if (!r.ok() && r.error.empty())
        __builtin_trap();
    if (r.ok() && r.options.untilResults &&
        (*r.options.untilResults <= 0 || *r.options.untilResults > app::kMaxResults))
        __builtin_trap();
    if (r.ok() && r.options.frames && (*r.options.frames <= 0 || *r.options.frames > app::kMaxFrames))
        __builtin_trap();
    return 0;
}
