#pragma once
// Record and replay of a whole session (`--record FILE`, `--replay FILE`): everything the game reads from
// outside, so that playing the file back gives the same levels, money and settings store, whatever machine
// it runs on.
//
// The file is JSON lines. The first line is the header:
//   {"recording": "wobblecrash session", "version": 1, "game": "wobblecrash 0.9.0 (commit …)",
//    "seed": N, "content": "<hash of the content root>", "screen": [w, h, dpi],
//    "store": [[key, "int"|"float"|"string", value], …]}          the settings store at the start
// then one line per frame, in order:
//   {"dt": real seconds since the previous frame,
//    "e": [events as the game saw them this frame],               pointer ["p", phase, button, x, y, sx, sy],
//                                                                  key ["k", key, down], screen ["s", w, h,
//                                                                  dpi], window closed ["q"]
//    "boot": [ms, …], "rating": score}                            outside answers read in that frame
// (empty lists and absent answers are left out).
//
// What is recorded is what the game's input state held after the platform pass of each frame — pointer
// events (the built-in player's taps included), key edges, screen changes and the window closing — so the
// replay feeds the same input in the same frames. Focus changes and gamepads reach no game code and are
// not recorded; input the developer overlay took for itself (F1 console) is not either, only what the
// game heard. Outside answers: the boot clock (the offline bonus's clock) and the device rating (the
// quality level's input). Web answers are not recorded yet: no game code reads the web in a session.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineModule.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/store/SettingsStore.h"

namespace app {

class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RecordedFrame {
    double delta = 0;
    nlohmann::json events = nlohmann::json::array();
    std::vector<std::int64_t> boot;
    std::optional<float> rating;
};

struct SessionRecording {
    std::string game;
    std::uint64_t seed = 0;
    std::string contentHash;
    engine::ScreenSettings screen;
    std::vector<engine::SettingsStore::Entry> store;
    std::vector<RecordedFrame> frames;
};

// A hash of every file under the content root (paths and bytes, in path order): FNV-1a 64, as 16 hex digits.
std::string HashContentRoot(const std::filesystem::path& root);

// Reads a whole recording; throws RecordingError naming the file, the line and what is wrong.
SessionRecording ReadRecording(const std::filesystem::path& file);
// Refuses (RecordingError) a recording made with other content than `contentRoot`.
void CheckRecordingContent(const SessionRecording& recording, const std::filesystem::path& file,
                           const std::filesystem::path& contentRoot);

nlohmann::json StoreToJson(const std::vector<engine::SettingsStore::Entry>& entries);
// Replaces everything in `store` with the entries.
void RestoreStore(engine::SettingsStore& store, const std::vector<engine::SettingsStore::Entry>& entries);

// The engine module behind --record: writes the header when attached (after the game is installed, before
// the first frame) and one line per frame. Outside answers come in through Boot() and Rating().
class SessionRecorder final : public engine::EngineModule {
public:
    // Throws RecordingError when the file cannot be written.
    SessionRecorder(std::filesystem::path file, std::string contentHash);
    ~SessionRecorder() override;

    std::string_view ModuleName() const override { return "session recorder"; }
    void OnAttached(engine::Runtime& runtime) override;
    void OnPlatformEvents(engine::Runtime& runtime) override;
    void OnQuit(engine::Runtime& runtime) override;

    void Boot(std::int64_t milliseconds) { _frame.boot.push_back(milliseconds); }
    void Rating(float score) { _frame.rating = score; }

private:
    void WriteFrame();

    std::filesystem::path _file;
    std::string _contentHash;
    std::FILE* _out = nullptr;
    RecordedFrame _frame;
    bool _frameOpen = false;
    engine::ScreenSettings _screen;
    std::array<bool, static_cast<std::size_t>(engine::Key::Count)> _held{};
};

// The engine module behind --replay: feeds each recorded frame's input in that frame (just after the
// platform's own pass, before anything reads input) and answers the outside questions from the recording.
// The frame delta is set by whoever steps the runtime (FrameDelta()).
class SessionReplayer final : public engine::EngineModule {
public:
    explicit SessionReplayer(std::shared_ptr<const SessionRecording> recording, bool applyScreen = true);

    std::string_view ModuleName() const override { return "session replayer"; }
    void OnAttached(engine::Runtime& runtime) override;
    void OnFrameStart(engine::Runtime& runtime) override;
    void OnInputCapture(engine::Runtime& runtime) override;

    bool Finished() const { return _next >= _recording->frames.size(); }
    std::size_t FramesPlayed() const { return _next; }
    // The delta of the frame about to run.
    double NextDelta() const;
    // Outside answers asked for beyond what was recorded (a replay that went another way).
    int Divergences() const { return _divergences; }

private:
    std::shared_ptr<const SessionRecording> _recording;
    bool _applyScreen;
    std::size_t _next = 0;  // the frame about to run, or running
    const RecordedFrame* _current = nullptr;
    std::size_t _bootNext = 0;
    std::vector<std::int64_t> _bootReadings;
    int _divergences = 0;
};

}  // namespace app
