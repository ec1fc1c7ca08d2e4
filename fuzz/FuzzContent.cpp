// libFuzzer target: one content file of any kind through its loader and `validate`. The first byte picks the
// kind (the file's folder), the rest is the file. The root is a small one of its own: the scene index, the
// authored layer table and the fuzzed file, so every run checks exactly that file the way the game would.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/Registration.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentValidation.h"

namespace {

namespace fs = std::filesystem;

// The kinds, by the first byte of the input (modulo their count); tools/fuzz.sh seeds each from content/.
constexpr const char* kPaths[] = {
    "scenes/Fuzz.json",    "templates/fuzz.json", "levels/fuzz.json",           "records/fuzz.json",
    "materials/fuzz.json", "sprites/fuzz.json",   "text/graphicsSettings.json", "scenes/index.json",
    "physics/layers.json", "sounds/fuzz.wav",
};

struct World {
    fs::path root;
    std::ostringstream quiet;
    std::string layers;
    std::unique_ptr<engine::HeadlessRuntime> rt;

    World() {
        char name[] = "/tmp/wc-fuzz-content-XXXXXX";
        root = ::mkdtemp(name);
        for (const char* kind : {"scenes", "templates", "levels", "records", "materials", "sprites", "text",
                                 "physics", "sounds"})
            fs::create_directories(root / kind);
        std::ifstream in(WC_SOURCE_DIR "/content/physics/layers.json");
        layers.assign(std::istreambuf_iterator<char>(in), {});
        engine::HeadlessOptions options;
        options.logOutput = &quiet;
        options.diagnosticsOutput = &quiet;
        rt = std::make_unique<engine::HeadlessRuntime>(options);
        app::RegisterAllTypes(*rt);
    }
    ~World() { fs::remove_all(root); }

    void Write(const std::string& path, const std::string& text) const {
        std::ofstream(root / path, std::ios::binary | std::ios::trunc) << text;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    if (size == 0)
        return 0;
    const std::string path = kPaths[data[0] % std::size(kPaths)];
    // Only the fuzzed file and the fixed ones are in the root.
    for (const char* p : kPaths)
        fs::remove(world.root / p);
    world.Write("scenes/index.json", R"({"scenes": ["Fuzz"]})");
    world.Write("physics/layers.json", world.layers);
    world.Write(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    // A fresh root empties the asset cache: nothing of the previous input is remembered.
    world.rt->Holder<engine::Assets>()->SetRoot(world.root);
    engine::ContentErrors errors;
    engine::ValidateContent(*world.rt, errors);
    // Values from the file are cut in messages: a message as long as the input would copy it whole.
    for (const std::string& message : errors.Messages()) {
        if (message.size() > world.root.native().size() + 1000)
            __builtin_trap();
    }
    world.quiet.str({});
    return 0;
}
