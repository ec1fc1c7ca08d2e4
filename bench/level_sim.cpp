// Whole levels played by the autoplay player, headless: for each authored level (every levels/levelNN.json of
// the content root), game seconds simulated per
// wall-clock second, and the share of the wall-clock time spent inside the physics step (the simulation and
// its trigger and collision dispatch). A level is started by writing its number into a fresh profile's
// settings store, so each level runs from a cold start up to its first result.
//
//   build/bench/level_sim [--benchmark_filter=...]
// Counters per level: game_s_per_wall_s, physics_share, game_s (until the result), result (1 win, 0 fail,
// -1 none within the cap); play_game_s_per_wall_s and play_physics_share are the same two figures counted
// from the moment play starts (without the start-up, the loading screen and the lobby). The summary line
// "median" gives the median game_s_per_wall_s over the levels. autoplay_share is the share of the play wall
// time spent in the autoplay player's frame hook (watching the arena and planning).
// level_start_ms is what a retry or replay of the level costs the game (the level manager's RestartLevel:
// the live level is destroyed and the level's template, read and parsed once when the level list was
// loaded, is copied and wakes up); level_parse_ms is what reading, parsing and building the level file
// costs, i.e. what each start would add without that cache. Both are medians over kStartSamples starts in
// the session's own runtime, after its result.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/HeadlessSession.h"
#include "core/App.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/Template.h"
#include "engine/core/EngineModule.h"
#include "engine/store/SettingsStore.h"
#include "managers/MGame.h"

namespace {

using Clock = std::chrono::steady_clock;

// Brackets the modules registered between the two probes in the fixed step: the opening probe runs first
// in the simulation hooks, the closing one last in the dispatch hooks.
struct PhysicsTime {
    double seconds = 0;
    Clock::time_point started;
};
class OpenProbe final : public engine::EngineModule {
public:
    explicit OpenProbe(PhysicsTime& t) : _t(t) {}
    std::string_view ModuleName() const override { return "bench: physics probe (open)"; }
    void OnFixedSimulate(engine::Runtime&, double) override { _t.started = Clock::now(); }

private:
    PhysicsTime& _t;
};
class CloseProbe final : public engine::EngineModule {
public:
    explicit CloseProbe(PhysicsTime& t) : _t(t) {}
    std::string_view ModuleName() const override { return "bench: physics probe (close)"; }
    void OnFixedDispatch(engine::Runtime&) override {
        _t.seconds += std::chrono::duration<double>(Clock::now() - _t.started).count();
    }

private:
    PhysicsTime& _t;
};

constexpr double kGameSecondsCap = 180;
constexpr int kStartSamples = 7;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double MillisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The two level-start figures (see the top of the file), measured in the finished session's runtime: a
// retry through the level manager's own command (the live level goes, the level's template is copied and
// wakes up), and a fresh load of the level file.
std::pair<double, double> LevelStartCosts(engine::Runtime& rt, int level) {
    char path[32];
    std::snprintf(path, sizeof path, "levels/level%02d.json", level);
    engine::Assets& assets = *rt.Holder<engine::Assets>();
    const auto game =
        Orvel::HyperCasualTemplate::App::Common().Resolve<Orvel::HyperCasualTemplate::Managers::CGame>();
    if (!game)
        return {-1, -1};
    std::vector<double> start, parse;
    for (int i = 0; i < kStartSamples; ++i) {
        auto t = Clock::now();
        game->RestartLevel.Execute(false);
        start.push_back(MillisecondsSince(t));
        t = Clock::now();
        engine::ContentErrors errors;
        engine::AssetLoad load(rt, assets, path, errors);
        const engine::LoadedAsset fresh = engine::LoadTemplate(load);
        parse.push_back(MillisecondsSince(t));
        if (!fresh)
            return {-1, -1};
    }
    return {Median(start), Median(parse)};
}
std::vector<double> g_rates;

std::filesystem::path ContentRoot() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

void BM_Level(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double rate = 0, share = 0, gameSeconds = 0, result = -1, playRate = 0, playShare = 0;
    double levelStart = 0, levelParse = 0, autoplayShare = 0;
    for (auto _ : state) {
        const auto profile = std::filesystem::temp_directory_path() /
                             ("wc-level-sim-" + std::to_string(::getpid()) + "-" + std::to_string(level));
        std::filesystem::remove_all(profile);
        std::filesystem::create_directories(profile);
        {
            engine::SettingsStore::Options o;
            o.folder = profile;
            engine::SettingsStore store(std::move(o));
            store.SetInt("CurrentLevelNumber", level - 1);
        }
        app::Options options;
        options.mode = app::Mode::Headless;
        options.profileDir = profile.string();
        options.contentDir = ContentRoot().string();
        options.seed = 1000 + static_cast<std::uint64_t>(level);
        options.autoplay = true;
        options.untilResults = 1;
        options.frames = static_cast<std::int64_t>(kGameSecondsCap * 60);
        std::ostringstream errors;
        app::HeadlessSession session(options, errors);
        PhysicsTime physics;
        session.beforeInstall = [&](engine::HeadlessRuntime& rt) { rt.AddModule<OpenProbe>(physics); };
        if (session.Prepare() != 0) {
            state.SkipWithError(errors.str().c_str());
            return;
        }
        session.Runtime().AddModule<CloseProbe>(physics);
        const auto start = Clock::now();
        // The same figures from the moment play starts (the level's own frames, without start-up and lobby).
        std::optional<Clock::time_point> playStart;
        double physicsAtPlay = 0, gameAtPlay = 0, autoplayAtPlay = 0;
        const auto autoplaySeconds = [&] {
            const app::Autoplay* player = session.AutoplayPlayer();
            return player ? player->BusySeconds() : 0;
        };
        double autoplayAtEnd = 0;
        while (!session.Done()) {
            session.Step();
            if (!playStart && session.Recorder().LevelOpen()) {
                playStart = Clock::now();
                physicsAtPlay = physics.seconds;
                gameAtPlay = session.Runtime().Time().GameTime();
                autoplayAtPlay = autoplaySeconds();
            }
            autoplayAtEnd = std::max(autoplayAtEnd, autoplaySeconds());  // the player goes with a quit
        }
        const auto end = Clock::now();
        const double wall = std::chrono::duration<double>(end - start).count();
        if (playStart) {
            const double playWall = std::chrono::duration<double>(end - *playStart).count();
            const double playGame = session.Runtime().Time().GameTime() - gameAtPlay;
            playRate = playWall > 0 ? playGame / playWall : 0;
            playShare = playWall > 0 ? (physics.seconds - physicsAtPlay) / playWall : 0;
            autoplayShare = playWall > 0 ? (autoplayAtEnd - autoplayAtPlay) / playWall : 0;
        }
        gameSeconds = session.Runtime().Time().GameTime();
        rate = wall > 0 ? gameSeconds / wall : 0;
        share = wall > 0 ? physics.seconds / wall : 0;
        const auto& results = session.Recorder().Results();
        result = results.empty() ? -1 : (results.front().win ? 1 : 0);
        std::tie(levelStart, levelParse) = LevelStartCosts(session.Runtime(), level);
        session.Finish();
        std::filesystem::remove_all(profile);
    }
    state.counters["game_s_per_wall_s"] = rate;
    state.counters["physics_share"] = share;
    state.counters["game_s"] = gameSeconds;
    state.counters["result"] = result;
    state.counters["play_game_s_per_wall_s"] = playRate;
    state.counters["play_physics_share"] = playShare;
    state.counters["level_start_ms"] = levelStart;
    state.counters["level_parse_ms"] = levelParse;
    state.counters["autoplay_share"] = autoplayShare;
    g_rates.push_back(rate);
}
// The authored levels: the core record's level list (level N is its entry N - 1); 0 when it cannot be read.
int AuthoredLevels() {
    std::ifstream in(ContentRoot() / "records" / "core.json");
    const nlohmann::json core = nlohmann::json::parse(in, nullptr, false);
    if (!core.is_object() || !core.contains("levels") || !core["levels"].is_array())
        return 0;
    return static_cast<int>(core["levels"].size());
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = AuthoredLevels();
    if (levels == 0) {
        std::cerr << "level_sim: no level list in " << (ContentRoot() / "records" / "core.json").string()
                  << '\n';
        return 1;
    }
    benchmark::RegisterBenchmark("BM_Level", BM_Level)
        ->DenseRange(1, levels)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!g_rates.empty()) {
        std::sort(g_rates.begin(), g_rates.end());
        const std::size_t n = g_rates.size();
        const double median = n % 2 ? g_rates[n / 2] : (g_rates[n / 2 - 1] + g_rates[n / 2]) / 2;
        std::cout << "median game_s_per_wall_s over " << n << " levels: " << median << '\n';
    }
    benchmark::Shutdown();
    return 0;
}
