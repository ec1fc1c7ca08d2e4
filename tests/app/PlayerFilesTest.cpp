// What a run leaves on the player's machine and terminal: nothing on the terminal unless asked, the seed in
// the diagnostics log, the XDG folders when no --profile is given, and the analytics switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/GameSession.h"
#include "app/HeadlessSession.h"
#include "engine/store/SettingsStore.h"
#include "managers/MData.h"
#include "tests/support/TempFolder.h"

namespace apptest {
using testsupport::TempFolder;
namespace fs = std::filesystem;
namespace {

using Prefs = Orvel::HyperCasualTemplate::Managers::MData::PrefsNames;

// Sets no report, dump or autoplay, so a test gets just the files that a plain run leaves. The
// seed is given explicitly, which is why the log lines expected below end in "(--seed)".
app::Options Session(const fs::path& profile, int frames) {
    app::Options o;
    o.mode = app::Mode::Headless;
    o.profileDir = profile.string();
    o.contentDir = WC_TEST_CONTENT_DIR;
    o.seed = 7;
    o.frames = frames;
    return o;
}

// A file that cannot be opened gives an empty string, so a search for an expected text in a
// missing file fails the test instead of throwing.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the saved value from disk through a store of its own, so call it only when the session on
// that profile is gone. An empty result means that the key was never saved, which differs from a
// saved 0. The store closes on return and leaves the profile free for another run.
std::optional<std::int32_t> StoredInt(const fs::path& profile, const char* key) {
    engine::SettingsStore store({profile, engine::SettingsStore::kDefaultFileName, {}, 0});
    if (!store.HasKey(key))
        return std::nullopt;
    return store.GetInt(key);
}

TEST(PlayerFiles, ANormalRunIsQuietAndLogsTheSeedItUsed) {
    TempFolder folder;
    std::ostringstream quiet;
    // The session is a temporary and is destroyed at the end of this statement, so its files can
    // be read right after it.
    ASSERT_EQ(app::HeadlessSession(Session(folder.Path() / "a", 30), quiet).Run(), 0);
    EXPECT_EQ(quiet.str(), "");
    EXPECT_NE(ReadAll(folder.Path() / "a" / "diagnostics.log").find("[seed] random seed: 7 (--seed)"),
              std::string::npos);

    std::ostringstream verbose;
    app::Options o = Session(folder.Path() / "b", 30);
    // The same seed line now also reaches the given stream, with the program's name in front of
    // it.
    o.verbose = true;
    ASSERT_EQ(app::HeadlessSession(o, verbose).Run(), 0);
    EXPECT_NE(verbose.str().find("wobblecrash [seed] random seed: 7 (--seed)"), std::string::npos)
        << verbose.str();
}

// Sets environment variables for one scope (and puts the old values back).
class Environment {
public:
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        // The old value is copied before the variable is changed, because the pointer from getenv
        // may no longer be valid after setenv.
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        // Undone in reverse: if one name was set twice, the value it had before the first call is
        // the last one put back.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            // A variable that did not exist is removed again, not left as an empty string, since
            // programs can tell the two apart.
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(PlayerFiles, WithoutAProfileTheXdgFoldersAreUsed) {
    TempFolder folder;
    const fs::path home = folder.Path() / "home";
    Environment env;
    // HOME is moved as well as the XDG folders, because the pictures entry written below is
    // relative to it: "$HOME/Bilder" has to come out inside the temporary folder.
    env.Set("HOME", home.string());
    env.Set("XDG_DATA_HOME", (folder.Path() / "data").string());
    env.Set("XDG_STATE_HOME", (folder.Path() / "state").string());
    env.Set("XDG_CONFIG_HOME", (folder.Path() / "config").string());
    ::unsetenv("XDG_PICTURES_DIR");
    fs::create_directories(folder.Path() / "config");
    folder.File("config/user-dirs.dirs",
                "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");

    app::Options o = Session({}, 20);
    // The helper stored an empty string, which still counts as a given profile; resetting the
    // option is what leaves it out.
    o.profileDir.reset();
    std::ostringstream errors;
    ASSERT_EQ(app::HeadlessSession(o, errors).Run(), 0) << errors.str();
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(fs::exists(folder.Path() / "data" / "wobblecrash" / engine::SettingsStore::kDefaultFileName));
    EXPECT_TRUE(fs::exists(folder.Path() / "state" / "wobblecrash" / "diagnostics.log"));
    EXPECT_FALSE(fs::exists(folder.Path() / "data" / "wobblecrash" / "diagnostics.log"));

    app::GamePaths paths;
    ASSERT_EQ(app::PrepareProfile(o, paths, errors), 0) << errors.str();
    EXPECT_EQ(paths.screenshotDir, home / "Bilder" / "Wobblecrash");
    // With a profile given, screenshots and logs both go straight into that folder, and the
    // pictures folder of the check above no longer matters.
    o.profileDir = (folder.Path() / "mine").string();
    ASSERT_EQ(app::PrepareProfile(o, paths, errors), 0) << errors.str();
    EXPECT_EQ(paths.screenshotDir, folder.Path() / "mine");
    EXPECT_EQ(paths.logDir, folder.Path() / "mine");
}

TEST(PlayerFiles, TheAnalyticsSwitchStopsEveryEventAndIsStoredLikeTheOtherToggles) {
    TempFolder folder;
    std::ostringstream errors;
    // On by default; the first lobby tells the player so (once).
    const fs::path on = folder.Path() / "on";
    // Ten seconds with autoplay are long enough to pass the lobby and start a level, so the event
    // file has something to show.
    app::Options o = Session(on, 600);
    o.autoplay = true;
    ASSERT_EQ(app::HeadlessSession(o, errors).Run(), 0) << errors.str();
    EXPECT_NE(ReadAll(on / "analytics.jsonl").find("Level_start"), std::string::npos);
    EXPECT_EQ(StoredInt(on, Prefs::ANALYTICS_NOTICE), 1);

    // Switched off in the settings menu: stored, and nothing more is written from then on.
    const fs::path menu = folder.Path() / "menu";
    // 420 frames are 7 s. The first click, at 3 s, opens the menu that holds the switch, the
    // second turns it off at 4 s, and 3 s remain for the change to be stored.
    o = Session(menu, 420);
    o.inputFile = folder.File("menu.jsonl",
                              "{\"t\":3.0,\"click\":\"LobbyScreen/Settings\"}\n"
                              "{\"t\":4.0,\"click\":\"LobbyScreen/SettingsMenu/Analytics\"}\n");
    o.reportFile = (folder.Path() / "menu-report.json").string();
    ASSERT_EQ(app::HeadlessSession(o, errors).Run(), 0) << errors.str();
    // A key that was never saved gives an empty optional, which is not equal to 0, so the default
    // cannot pass for a stored choice. The report is printed on failure to show whether the clicks
    // found their buttons.
    EXPECT_EQ(StoredInt(menu, Prefs::ANALYTICS), 0) << ReadAll(*o.reportFile);

    // Off from the start: no file at all, even after playing.
    const fs::path off = folder.Path() / "off";
    fs::create_directories(off);
    {
        // The inner block closes this store before the session starts; a profile still held by an
        // open store would stop the start-up with exit code 2.
        engine::SettingsStore store({off, engine::SettingsStore::kDefaultFileName, {}, 0});
        store.SetInt(Prefs::ANALYTICS, 0);
    }
    o = Session(off, 600);
    o.autoplay = true;
    ASSERT_EQ(app::HeadlessSession(o, errors).Run(), 0) << errors.str();
    // The run has the same length, seed and autoplay as the first one, which did write events, so
    // the missing file is due to the switch and not to a game that had nothing to report.
    EXPECT_FALSE(fs::exists(off / "analytics.jsonl"));
    EXPECT_EQ(StoredInt(off, Prefs::ANALYTICS), 0);
}

}  // namespace
}  // namespace apptest
