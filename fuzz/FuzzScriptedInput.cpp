// libFuzzer target: a headless run's scripted input, line by line, as --input reads it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        app::ParseScriptedInput(in, "fuzz.jsonl");
    } catch (const app::ScriptedInputError&) {
        // The one way a bad script may end: a clear error.
    }
    return 0;
}
