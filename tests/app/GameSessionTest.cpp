#include <gtest/gtest.h>

#include <sstream>

#include "app/GameSession.h"
#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {
struct TempProfile {
    fs::path dir = fs::temp_directory_path() / ("wc-session-" + std::to_string(::getpid()));
    TempProfile() { fs::create_directories(dir); }
    ~TempProfile() { fs::remove_all(dir); }
};

app::Options HeadlessOptions(const fs::path& profile) {
    app::Options o;
    o.mode = app::Mode::Headless;
    o.profileDir = profile.string();
    o.contentDir = WC_TEST_CONTENT_DIR;
    o.seed = 7;
    o.frames = 5;
    return o;
}
}  // namespace

TEST(GameSession, ABusyProfileStopsStartUpWithExitCode2AndTouchesNothing) {
    TempProfile profile;
    engine::SettingsStore::Options held;
    held.folder = profile.dir;
    engine::SettingsStore other(held);  // a second copy of the game holding the profile
    other.SetInt("Money", 12);

    std::ostringstream errors;
    app::GamePaths paths;
    EXPECT_EQ(app::PrepareProfile(HeadlessOptions(profile.dir), paths, errors), 2);
    EXPECT_NE(errors.str().find("in use by another copy of the game"), std::string::npos) << errors.str();
    EXPECT_EQ(other.GetInt("Money"), 12);
}

TEST(GameSession, HeadlessRunStartsOnAFreshProfileAndKeepsItsStore) {
    TempProfile profile;
    EXPECT_EQ(app::RunHeadlessGame(HeadlessOptions(profile.dir)), 0);
    EXPECT_TRUE(fs::exists(profile.dir / "settings.sqlite3"));
    // The store was released at shutdown: the profile can be opened again.
    engine::SettingsStore::Options again;
    again.folder = profile.dir;
    EXPECT_NO_THROW(engine::SettingsStore reopened(again));
}
