#pragma once
// The wobblecrash command line:
//
//   wobblecrash [--profile DIR] [--content DIR] [--seed N] [--window WxH]       play in a window
//               [--demo] [--frames N] [--screenshot-at FRAME FILE]
//   wobblecrash --gui-demo [--headless] [options]                               the GUI demo scene
//   wobblecrash --graphics-demo [--headless] [options]                          the camera-effects showcase
//   wobblecrash --headless [options]                                            no window, no audio device
//     --delta S  --frames N  --until-results N  --autoplay  --input FILE  --report FILE  --dump-state FILE
//     --level N
//   wobblecrash validate [DIR]
//   wobblecrash render-previews DIR [--content DIR]
//   wobblecrash balance [--levels A-B] [--seeds N] [--jobs J] [--out DIR]
//   wobblecrash --version | --help
//
// Parsing never exits the process: a bad command line comes back as an error text, and main() prints it
// with the usage and exits with code 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Mode { Window, Headless, Validate, RenderPreviews, Balance, Help, Version };

// The largest values the numeric options take (--frames and --screenshot-at count frames in an int).
inline constexpr std::int64_t kMaxFrames = 2147483647;
inline constexpr std::int64_t kMaxResults = 1000000;

struct Options {
    Mode mode = Mode::Window;
    std::optional<std::string> profileDir;
    std::optional<std::string> contentDir;
    std::optional<std::uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    bool demo = false;
    bool guiDemo = false;       // load the GUI demo scene instead of the game's build list
    bool graphicsDemo = false;  // load the camera and image-effects showcase scene instead
    std::optional<std::int64_t> frames;
    std::optional<std::int64_t> screenshotFrame;
    std::string screenshotFile;
    double delta = 1.0 / 60.0;
    std::optional<int> untilResults;
    bool autoplay = false;
    std::optional<std::string> inputFile;
    std::optional<std::string> reportFile;
    std::optional<std::string> dumpStateFile;
    std::optional<std::string> previewsDir;  // `render-previews`: where the PNGs go
    std::optional<std::string> validateDir;  // `validate` without a folder checks the game's content root
    bool verbose = false;                    // diagnostics notes (the seed, …) on stderr as well
    std::optional<std::string> recordFile;   // --record: the session's inputs, for --replay
    std::optional<std::string> replayFile;   // --replay: plays a recorded session back
    // Headless: the profile's level number is set to this level (1 = the first) before the game starts.
    std::optional<int> startLevel;
    // balance: levels A..B (1-based, both included; none: every authored level), seeds 1..N, J processes.
    std::optional<int> balanceFirst;
    std::optional<int> balanceLast;
    int balanceSeeds = 20;
    std::optional<int> balanceJobs;
    std::string balanceOut = "balance";
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
