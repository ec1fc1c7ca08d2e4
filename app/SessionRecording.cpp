/*
 * Records a run as lines of JSON and plays it back: a header with the seed, content hash, screen
 * and settings store, then one line per frame with its delta, input events and outside answers.
 * SessionRecorder gathers a frame from the runtime and writes it when the next one begins or the
 * run ends. ReadRecording checks the whole file up front, so SessionReplayer can convert events
 * without testing them again. Replay calls OnFrameStart to pick a frame before OnInputCapture
 * feeds its events, and counts a divergence when the game asks for an answer the recording lacks.
 */
#include "app/SessionRecording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include <fmt/core.h>

#include "app/BuildInfo.h"
#include "core/SettingsStoreHolder.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/reflect/JsonText.h"
#include "engine/services/DeviceServices.h"

namespace app {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* kMagic = "wobblecrash session";
constexpr int kVersion = 1;

// Continues the FNV-1a hash in `h`, so feeding data in pieces gives the same result as feeding it
// at once. The unsigned cast matters: a negative char would be sign-extended and flip the upper
// bits as well.
void Fnv(std::uint64_t& h, const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 0x100000001b3ull;
    }
}

Json ScreenToJson(const engine::ScreenSettings& s) {
    return Json::array({s.width, s.height, s.dpi});
}

// A recording is a file like any other: hand-edited or cut short, its numbers are checked before they are
// converted (a double outside int's or float's range is undefined behaviour to convert), so a bad one is
// a RecordingError naming the value, never a crash in the middle of a replay.
int IntIn(const Json& v, long long lo, long long hi, const char* what) {
    bool fits = false;
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        // The upper bound is tested first, in unsigned arithmetic. A value above the signed 64-bit
        // range would otherwise turn negative and could pass as small.
        fits = u <= static_cast<std::uint64_t>(hi) && static_cast<long long>(u) >= lo;
    } else if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        fits = i >= lo && i <= hi;
    }
    if (!fits)
        throw RecordingError(fmt::format("{} {} is not a whole number from {} to {}", what,
                                         engine::CutForMessage(v.dump()), lo, hi));
    return static_cast<int>(v.get<std::int64_t>());
}

float FiniteFloat(const Json& v, const char* what) {
    // Anything that is not a number becomes NaN, so one test below refuses wrong types, infinities
    // and values beyond float.
    const double d = v.is_number() ? v.get<double>() : std::nan("");
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw RecordingError(
            fmt::format("{} {} is not a finite number", what, engine::CutForMessage(v.dump())));
    return static_cast<float>(d);
}

constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

// Serves both the header and "s" events, so a screen change in mid-recording obeys the same limits
// as the first screen.
engine::ScreenSettings ScreenFromJson(const Json& j) {
    if (!j.is_array() || j.size() != 3)
        throw RecordingError("screen " + engine::CutForMessage(j.dump()) + " is not [width, height, dpi]");
    const engine::ScreenSettings s = engine::ScreenSettings::Make(IntIn(j[0], 1, kIntMax, "screen width"),
                                                                  IntIn(j[1], 1, kIntMax, "screen height"),
                                                                  FiniteFloat(j[2], "screen dpi"));
    if (const std::string wrong = s.Validate(); !wrong.empty())
        throw RecordingError("screen: " + wrong);
    return s;
}

// An event as SessionReplayer::OnInputCapture replays it (the layout is in the header).
void CheckEvent(const Json& e) {
    const std::string what = engine::CutForMessage(e.dump());
    if (!e.is_array() || e.empty() || !e[0].is_string())
        throw RecordingError("event " + what + " is not [kind, ...]");
    const std::string kind = e[0].get<std::string>();
    // The sizes include the kind itself: a "p" event has the kind, phase, button, two position
    // values and two scroll values, which makes 7. Zero marks an unknown kind.
    const std::size_t size = kind == "p" ? 7 : kind == "k" ? 3 : kind == "s" ? 4 : kind == "q" ? 1 : 0;
    if (size == 0)
        throw RecordingError("event " + what + " has an unknown kind");
    if (e.size() != size)
        throw RecordingError(fmt::format("event {} has {} values, not {}", what, e.size(), size));
    if (kind == "p") {
        // Here and below the converted values are dropped; the calls are made for the errors they
        // throw.
        IntIn(e[1], 0, static_cast<int>(engine::PointerPhase::Scroll), "pointer phase");
        IntIn(e[2], kIntMin, kIntMax, "pointer button");
        for (std::size_t i = 3; i < 7; ++i)
            FiniteFloat(e[i], "pointer coordinate");
    } else if (kind == "k") {
        // Key::Count is the end marker and not a key, so the last accepted value is one below it.
        IntIn(e[1], 0, static_cast<int>(engine::Key::Count) - 1, "key");
        IntIn(e[2], 0, 1, "key state");
    } else if (kind == "s") {
        ScreenFromJson(Json::array({e[1], e[2], e[3]}));
    }
}

// Each entry is [key, type, value]. The type is spelled out because a JSON number alone does not
// tell whether the store held an int or a float, and restoring the wrong one would change the
// store.
std::vector<engine::SettingsStore::Entry> StoreFromJson(const Json& j) {
    std::vector<engine::SettingsStore::Entry> out;
    for (const Json& e : j) {
        engine::SettingsStore::Entry entry;
        entry.key = e.at(0).get<std::string>();
        const std::string type = e.at(1).get<std::string>();
        if (type == "int")
            entry.value = IntIn(e.at(2), kIntMin, kIntMax, "store value");
        else if (type == "float")
            entry.value = FiniteFloat(e.at(2), "store value");
        else if (type == "string")
            entry.value = e.at(2).get<std::string>();
        else
            throw RecordingError("store value of \"" + entry.key + "\" has unknown type \"" + type + "\"");
        out.push_back(std::move(entry));
    }
    return out;
}

// Leaves out the parts that are empty, so a quiet frame is just {"dt":0.016}. FrameFromJson treats
// a missing part as empty, and the two must change together.
Json FrameToJson(const RecordedFrame& f) {
    Json j = {{"dt", f.delta}};
    if (!f.events.empty())
        j["e"] = f.events;
    if (!f.boot.empty())
        j["boot"] = f.boot;
    if (f.rating)
        j["rating"] = *f.rating;
    return j;
}

RecordedFrame FrameFromJson(const Json& j) {
    RecordedFrame f;
    f.delta = j.at("dt").get<double>();
    // Written as a negation so that NaN, which fails every comparison, is refused along with
    // negative values.
    if (!(f.delta >= 0))
        throw RecordingError(fmt::format("frame delta {} is not a duration", f.delta));
    if (j.contains("e")) {
        f.events = j.at("e");
        if (!f.events.is_array())
            throw RecordingError("the frame's events are not a list");
        // Done while reading, because OnInputCapture casts phases and keys straight to their
        // enums.
        for (const Json& e : f.events)
            CheckEvent(e);
    }
    if (j.contains("boot"))
        f.boot = j.at("boot").get<std::vector<std::int64_t>>();
    if (j.contains("rating"))
        f.rating = FiniteFloat(j.at("rating"), "rating");
    return f;
}

}  // namespace

// Hashes the relative names and the bytes of all regular files under the root. Moving the folder
// keeps the hash; renaming, adding or editing a file changes its input.
std::string HashContentRoot(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), root));
    }
    // Directory iteration has no defined order, so without the sort the same content could hash
    // differently on two machines.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::vector<char> buffer(1 << 16);
    for (const fs::path& rel : files) {
        const std::string name = rel.generic_string();
        // The extra byte is the name's terminating zero. It divides name from contents, so a file
        // "ab" holding "c" feeds different bytes than a file "a" holding "bc".
        Fnv(h, name.c_str(), name.size() + 1);
        std::ifstream in(root / rel, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The final read usually falls short and sets the fail state, yet gcount still gives
            // the bytes it delivered. They have to be hashed before the loop tests the stream
            // again.
            Fnv(h, buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
        Fnv(h, "", 1);
    }
    // Padded to 16 digits, so leading zeros are kept and hashes can be compared as text.
    return fmt::format("{:016x}", h);
}

// Writes the layout that StoreFromJson reads; a new value type needs a branch in both and in
// RestoreStore.
Json StoreToJson(const std::vector<engine::SettingsStore::Entry>& entries) {
    Json out = Json::array();
    for (const auto& e : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&e.value))
            out.push_back(Json::array({e.key, "int", *i}));
        else if (const auto* f = std::get_if<float>(&e.value))
            out.push_back(Json::array({e.key, "float", *f}));
        else
            out.push_back(Json::array({e.key, "string", std::get<std::string>(e.value)}));
    }
    return out;
}

void RestoreStore(engine::SettingsStore& store, const std::vector<engine::SettingsStore::Entry>& entries) {
    // The recorded store replaces the present one. A key left over from before would be a setting
    // the recorded run never had.
    store.DeleteAll();
    for (const auto& e : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&e.value))
            store.SetInt(e.key, *i);
        else if (const auto* f = std::get_if<float>(&e.value))
            store.SetFloat(e.key, *f);
        else
            store.SetString(e.key, std::get<std::string>(e.value));
    }
}

SessionRecording ReadRecording(const fs::path& file) {
    std::ifstream in(file);
    if (!in)
        throw RecordingError(fmt::format("recording {}: cannot be read", file.string()));
    SessionRecording r;
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            if (line.empty())
                continue;
            // Header, frame, event: nothing in a recording nests deeper than a few levels.
            std::string error;
            const std::optional<Json> parsed = engine::ParseJsonText(line, {.maxDepth = 8}, error);
            if (!parsed)
                throw RecordingError(error);
            const Json& j = *parsed;
            if (number == 1) {
                // The object test comes first because value() throws on other JSON types, which
                // would hide the plain message.
                if (!j.is_object() || j.value("recording", "") != kMagic)
                    throw RecordingError("not a wobblecrash session recording");
                if (IntIn(j.at("version"), kIntMin, kIntMax, "version") != kVersion)
                    throw RecordingError(
                        fmt::format("recording version {} is not {}", j.at("version").dump(), kVersion));
                // The build name is optional and only used in messages; the fields read with at()
                // are required and throw when absent.
                r.game = j.value("game", "");
                if (!j.at("seed").is_number_unsigned())
                    throw RecordingError("seed " + engine::CutForMessage(j.at("seed").dump()) +
                                         " is not a whole number of at least 0");
                r.seed = j.at("seed").get<std::uint64_t>();
                r.contentHash = j.at("content").get<std::string>();
                r.screen = ScreenFromJson(j.at("screen"));
                r.store = StoreFromJson(j.at("store"));
            } else {
                r.frames.push_back(FrameFromJson(j));
            }
        }
    } catch (const std::exception& e) {
        // Gives the RecordingErrors from the helpers and the JSON library's own exceptions the
        // same file and line prefix, which is why the helpers leave it out.
        throw RecordingError(fmt::format("recording {}:{}: {}", file.string(), number, e.what()));
    }
    if (number == 0)
        throw RecordingError(fmt::format("recording {}: the file is empty", file.string()));
    return r;
}

void CheckRecordingContent(const SessionRecording& recording, const fs::path& file,
                           const fs::path& contentRoot) {
    // Hashes the entire content root, so the cost grows with its size. The comparison is exact: a
    // single changed byte in a file is meant to stop the replay.
    const std::string here = HashContentRoot(contentRoot);
    if (here != recording.contentHash)
        throw RecordingError(fmt::format(
            "recording {} was made with other content (content hash {}, recorded by {}); the content root {} "
            "hashes to {}: replay it with the content it was recorded with (--content DIR)",
            file.string(), recording.contentHash,
            recording.game.empty() ? "an unknown build" : recording.game, contentRoot.string(), here));
}

// --- recording --------------------------------------------------------------------------------------------

SessionRecorder::SessionRecorder(fs::path file, std::string contentHash)
    : _file(std::move(file)), _contentHash(std::move(contentHash)) {
    // Mode "w" empties an existing file at once, before a frame is recorded. The "e" asks for
    // close-on-exec, so a program started by this process does not inherit the file.
    _out = std::fopen(_file.c_str(), "we");
    if (!_out)
        throw RecordingError(
            fmt::format("recording {}: cannot be written: {}", _file.string(), std::strerror(errno)));
}

SessionRecorder::~SessionRecorder() {
    // Covers a run that ends without OnQuit. After a normal quit the flag is already false and
    // nothing is written twice.
    if (_frameOpen)
        WriteFrame();
    if (_out)
        std::fclose(_out);
}

void SessionRecorder::OnAttached(engine::Runtime& runtime) {
    _screen = runtime.Screen();
    auto& store = Orvel::HyperCasualTemplate::Managers::SettingsStoreHolder::Of(runtime);
    // Has to be the first line of the file, so it is written on attaching, before any frame. The
    // store is captured as it stands at this moment.
    const Json header = {{"recording", kMagic},
                         {"version", kVersion},
                         {"game", VersionText()},
                         {"seed", runtime.Random().SeedUsed()},
                         {"content", _contentHash},
                         {"screen", ScreenToJson(_screen)},
                         {"store", StoreToJson(store.Entries())}};
    std::fputs((header.dump() + "\n").c_str(), _out);
    // The outside answers pass through the recorder on their way to the game.
    auto& services = engine::DeviceServices::Of(runtime);
    // `inner` is a copy of the clock being replaced; asking the services again inside the lambda
    // would reach this wrapper and recurse. The lambda also holds `this`, so the recorder must
    // outlive the installed clock.
    services.SetBootClock(engine::BootClock([this, inner = services.Boot()] {
        const std::int64_t ms = inner.Milliseconds();
        Boot(ms);
        return ms;
    }));
    // Same wrapping as the clock. `mutable` is there because the captured copy would otherwise be
    // const inside the lambda.
    services.SetRating(engine::DeviceRating([this, inner = services.Rating()]() mutable {
        const float score = inner.AverageScore();
        Rating(score);
        return score;
    }));
}

void SessionRecorder::OnPlatformEvents(engine::Runtime& runtime) {
    // The previous frame is written only now, not when its events were taken, so it stays open for
    // whatever is added while the frame runs.
    if (_frameOpen)
        WriteFrame();
    _frameOpen = true;
    _frame.delta = runtime.Time().RealDeltaTime();
    const engine::InputState& input = runtime.Input();
    for (const engine::PointerEvent& p : input.PointerEvents())
        _frame.events.push_back(Json::array(
            {"p", static_cast<int>(p.phase), p.button, p.position.x, p.position.y, p.scroll.x, p.scroll.y}));
    for (std::size_t i = 1; i < _held.size(); ++i) {
        const auto key = static_cast<engine::Key>(i);
        const bool down = input.GetKeyDown(key), up = input.GetKeyUp(key);
        if (!down && !up)
            continue;
        // Both edges in one frame: the order follows from whether it was held before.
        if (down && (!up || !_held[i]))
            _frame.events.push_back(Json::array({"k", i, 1}));
        if (up)
            _frame.events.push_back(Json::array({"k", i, 0}));
        // For a key that was not held, a press and release within one frame gives 1, then 0. For a
        // held key the first branch is skipped, so it gives 0, then 1, which leaves it held on
        // replay too.
        if (down && up && _held[i])
            _frame.events.push_back(Json::array({"k", i, 1}));
        // Updated after the events are built, because their order depends on the state before this
        // frame.
        _held[i] = input.GetKey(key);
    }
    const engine::ScreenSettings& screen = runtime.Screen();
    // Only changes are recorded. The header carries the first screen, and `_screen` follows the
    // last one written.
    if (screen.width != _screen.width || screen.height != _screen.height || screen.dpi != _screen.dpi) {
        _screen = screen;
        _frame.events.push_back(Json::array({"s", screen.width, screen.height, screen.dpi}));
    }
    if (runtime.QuitRequested())
        _frame.events.push_back(Json::array({"q"}));
}

void SessionRecorder::OnQuit(engine::Runtime&) {
    if (_frameOpen)
        WriteFrame();
    std::fflush(_out);
}

// Closes the frame and resets it, so events and readings do not leak into the next line.
void SessionRecorder::WriteFrame() {
    _frameOpen = false;
    std::fputs((FrameToJson(_frame).dump() + "\n").c_str(), _out);
    _frame = RecordedFrame{};
}

// --- replay -----------------------------------------------------------------------------------------------

SessionReplayer::SessionReplayer(std::shared_ptr<const SessionRecording> recording, bool applyScreen)
    : _recording(std::move(recording)), _applyScreen(applyScreen) {
    // Joins the readings of all frames into one queue: [10], [] and [12, 15] become 10, 12, 15.
    // Replay hands them out by order of request, whatever frame the request falls in.
    for (const RecordedFrame& f : _recording->frames)
        _bootReadings.insert(_bootReadings.end(), f.boot.begin(), f.boot.end());
}

// The duration of the frame about to start, so it has to be asked before OnFrameStart moves
// `_next` on.
double SessionReplayer::NextDelta() const {
    return Finished() ? 0.0 : _recording->frames[_next].delta;
}

void SessionReplayer::OnAttached(engine::Runtime& runtime) {
    auto& services = engine::DeviceServices::Of(runtime);
    services.SetBootClock(engine::BootClock([this] {
        if (_bootNext < _bootReadings.size())
            return _bootReadings[_bootNext++];
        // The queue has run dry, meaning the replay asked more often than the recording did. The
        // last reading is repeated so the clock does not jump back, or 0 is given if there were
        // none.
        ++_divergences;
        return _bootReadings.empty() ? std::int64_t{0} : _bootReadings.back();
    }));
    std::optional<float> rating;
    for (const RecordedFrame& f : _recording->frames) {
        // Keeps the first recorded rating and ignores later ones; each request during replay gets
        // that same score.
        if (f.rating && !rating)
            rating = f.rating;
    }
    services.SetRating(engine::DeviceRating([this, rating] {
        // Each request without a recorded rating counts as a divergence and is answered with 0.
        if (!rating)
            ++_divergences;
        return rating.value_or(0.f);
    }));
}

void SessionReplayer::OnFrameStart(engine::Runtime&) {
    // Points into the recording, which the shared pointer keeps alive and unchanged. Null after
    // the last frame makes OnInputCapture feed nothing.
    _current = Finished() ? nullptr : &_recording->frames[_next];
    ++_next;
}

void SessionReplayer::OnInputCapture(engine::Runtime& runtime) {
    if (!_current)
        return;
    engine::InputState& input = runtime.Input();
    // Fed in recorded order, which matters for a key that goes down and up within one frame. The
    // casts below rely on CheckEvent having run, so a recording built by other means must keep the
    // same limits.
    for (const Json& e : _current->events) {
        const std::string kind = e.at(0).get<std::string>();
        if (kind == "p") {
            engine::PointerEvent p;
            p.phase = static_cast<engine::PointerPhase>(e.at(1).get<int>());
            p.button = e.at(2).get<int>();
            p.position = {e.at(3).get<float>(), e.at(4).get<float>()};
            p.scroll = {e.at(5).get<float>(), e.at(6).get<float>()};
            input.FeedPointer(p);
        } else if (kind == "k") {
            input.FeedKey(static_cast<engine::Key>(e.at(1).get<int>()), e.at(2).get<int>() != 0);
        } else if (kind == "s") {
            // With `_applyScreen` off, size changes are skipped while pointer positions are still
            // fed exactly as recorded.
            if (_applyScreen)
                runtime.SetScreen(engine::ScreenSettings::Make(e.at(1).get<int>(), e.at(2).get<int>(),
                                                               e.at(3).get<float>()));
        } else if (kind == "q") {
            runtime.Quit();
        }
    }
}

}  // namespace app
