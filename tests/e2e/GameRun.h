#pragma once
// One whole game run for the end-to-end suites: the real content of the build, a profile folder of its own
// in a temp folder, a fixed seed and the fixed 1/60 s frame delta. The test steps the run itself, so it
// can look at the game (its screens' texts, its contracts) between frames; what it checks after the run
// (the settings store, analytics.jsonl) is read from the profile once the runtime has shut down, the way
// the next start of the game would find it.
//
// Every wait has a cap in game seconds: a run that never reaches what the test waits for fails with a
// message that names what it waited for and for how long, never hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessClickResolver.h"
#include "app/HeadlessSession.h"
#include "core/App.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/HumanRagdoll.h"
#include "gui/GuiControllerBase.h"
#include "managers/MData.h"
#include "managers/MGame.h"
#include "screens/LobbyScreen.h"
#include "tests/e2e/AuthoredContent.h"
#include "tests/support/TempFolder.h"

namespace e2etest {

using Json = nlohmann::ordered_json;
using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CData;
using Orvel::HyperCasualTemplate::Managers::CGame;
namespace Screens = Orvel::HyperCasualTemplate::Screens;

constexpr std::uint64_t kSeed = 1;
// Start-up (loading, the cover fading out) takes a few seconds of game time.
constexpr double kStartUpSeconds = 15;
// A level played by the autoplay player lasts one to two minutes of game time.
constexpr double kLevelSeconds = 240;

struct AnalyticsLine {
    std::string event;
    nlohmann::json parameters;
};

class GameRun {
public:
    explicit GameRun(const testsupport::TempFolder& folder, const std::string& profile = "profile") {
        options.mode = app::Mode::Headless;
        options.profileDir = (folder.Path() / profile).string();
        options.contentDir = AuthoredContent::Root().string();
        options.seed = kSeed;
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Set before Start().
    app::Options options;

    std::filesystem::path Profile() const { return *options.profileDir; }

    // Writes int keys into the profile's settings store before the game starts, as a previous run would
    // have left them.
    void SeedStore(const std::vector<std::pair<std::string, int>>& values) const {
        std::filesystem::create_directories(Profile());
        engine::SettingsStore store(StoreOptions());
        for (const auto& [key, value] : values)
            store.SetInt(key, value);
    }

    // Builds the session; false after a test failure that quotes its errors.
    bool Start() {
        _session = std::make_unique<app::HeadlessSession>(options, _errors);
        if (_session->Prepare() != 0) {
            ADD_FAILURE() << "the session did not start: " << _errors.str();
            return false;
        }
        return true;
    }

    // A player who taps the screens (play, continue, the rate-us dismiss) and never touches the platform.
    void AddScreenTapper() { Runtime().AddModule<app::Autoplay>(nullptr); }

    // Steps until `done` holds, at most `seconds` more of game time. False after a test failure naming
    // `what` when the cap is reached or the game quit first.
    bool StepUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
        const double until = GameTime() + seconds;
        while (!done()) {
            if (_session->Done() || Runtime().IsShutDown()) {
                ADD_FAILURE() << "the run ended before " << what << " (game time " << GameTime() << " s)";
                return false;
            }
            if (GameTime() >= until) {
                ADD_FAILURE() << "no " << what << " within " << seconds << " s of game time (now "
                              << GameTime() << " s); results so far: " << ResultsText();
                return false;
            }
            _session->Step();
        }
        return true;
    }
    void StepSeconds(double seconds) {
        const double until = GameTime() + seconds;
        while (GameTime() < until && !_session->Done())
            _session->Step();
    }

    // "level 1 (template 0) win after 66 s, ..." for failure messages.
    std::string ResultsText() {
        std::ostringstream out;
        for (const app::LevelResult& r : Results()) {
            out << "level " << r.level << " (template " << r.templateIndex << ") " << (r.win ? "win" : "fail")
                << " after " << r.duration << " s, " << r.ragdollsKilled << " killed; ";
        }
        return Results().empty() ? std::string("none") : out.str();
    }

    double GameTime() { return Runtime().Time().GameTime(); }
    engine::HeadlessRuntime& Runtime() { return _session->Runtime(); }
    app::HeadlessSession& Session() { return *_session; }
    const std::vector<app::LevelResult>& Results() { return _session->Recorder().Results(); }

    // Finishes the session (report and dump files, when asked for) and shuts the runtime down, releasing
    // the profile. Returns the report.
    Json End() {
        EXPECT_EQ(_session->Finish(), 0) << _errors.str();
        Json report = _session->Report();
        _session.reset();
        return report;
    }

    // --- the game as the player sees it ------------------------------------------------------------------

    static std::shared_ptr<CData> Data() { return App::Common().Resolve<CData>(); }
    static std::shared_ptr<CGame> Game() { return App::Common().Resolve<CGame>(); }

    // The controller of `typeName` while it is shown (on the GUI stack and not hidden), else null.
    template <class T>
    T* Shown(std::string_view typeName) {
        auto* c = app::FindLiveController(Runtime(), typeName);
        if (!c || c->IsHidden() || !c->GetObject().ActiveInHierarchy())
            return nullptr;
        return dynamic_cast<T*>(c);
    }

    // The lobby once its initialisation has run (it hides the developer button last but one and then
    // subscribes the money text), so its texts are the game's and not the template's placeholders.
    Screens::LobbyScreen* ReadyLobby() {
        auto* lobby = Shown<Screens::LobbyScreen>("LobbyScreen");
        if (!lobby || !lobby->devButton || lobby->devButton->GetObject().ActiveSelf())
            return nullptr;
        return lobby;
    }

    static std::string TextOf(const engine::Handle<engine::ui::Text>& text) {
        return text ? text->GetText() : std::string("<no text>");
    }

    // Deals living ragdolls their remaining health as one hit, the way a ball's hit lands, so a test can
    // decide who dies without depending on the autoplay player's aim at a level a designer retunes. With
    // `spareLastEnemy` the last living enemy is left standing (the level is not won). Returns the count.
    int StrikeDown(int count, bool spareLastEnemy) {
        using Orvel::Wobblecrash::Components::HumanRagdoll;
        const int enemyLayer = Runtime().Layers().Find("Enemy");
        std::vector<HumanRagdoll*> enemies, minions;
        for (HumanRagdoll* r : Runtime().FindObjectsOfType<HumanRagdoll>()) {
            if (r->health > 0)
                (r->GetObject().Layer() == enemyLayer ? enemies : minions).push_back(r);
        }
        if (spareLastEnemy && !enemies.empty())
            enemies.pop_back();
        minions.insert(minions.end(), enemies.begin(), enemies.end());  // minions first: they win nothing
        int struck = 0;
        for (HumanRagdoll* r : minions) {
            if (struck == count)
                break;
            r->ApplyDamage(r->health);
            ++struck;
        }
        return struck;
    }

    // --- the profile after the run ------------------------------------------------------------------------

    // An int key of the settings store; only once the run has ended (the game holds the store's lock).
    int StoredInt(const std::string& key) const {
        engine::SettingsStore store(StoreOptions());
        EXPECT_TRUE(store.HasKey(key)) << key << " is not in the store";
        return store.GetInt(key, -12345);
    }

    std::vector<AnalyticsLine> AnalyticsFile() const {
        std::vector<AnalyticsLine> lines;
        std::ifstream in(Profile() / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty())
                continue;
            const auto j = nlohmann::json::parse(line);
            lines.push_back({j.at("event").get<std::string>(), j.at("parameters")});
        }
        return lines;
    }

    // The level events ("Level_*" and the level-up) in file order, as "name level".
    std::vector<std::string> LevelEvents() const {
        std::vector<std::string> out;
        for (const auto& e : AnalyticsFile()) {
            if (e.event.starts_with("Level_") || e.event == "level_up")
                out.push_back(e.event + " " + e.parameters.at("level").dump());
        }
        return out;
    }

private:
    engine::SettingsStore::Options StoreOptions() const {
        engine::SettingsStore::Options o;
        o.folder = Profile();
        return o;
    }

    std::ostringstream _errors;
    std::unique_ptr<app::HeadlessSession> _session;
};

}  // namespace e2etest
