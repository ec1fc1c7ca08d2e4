/*
 * Checks how a start of the game treats its profile folder, by calling the profile preparation or
 * a short headless run and looking at the exit code, the error text and the files left behind.
 * Each test builds its options from one temporary folder and then alters what it needs. The cases
 * are a profile already held by an open store, a fresh profile, and content that does not
 * validate; the two refusals must give exit code 2 and leave the stored data as it was.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameSession.h"
#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {
// The process id keeps parallel test processes apart, but tests within one process share the path,
// so the destructor must empty it for the next. Declare it before any store on the folder, so that
// the store closes first.
struct TempProfile {
    fs::path dir = fs::temp_directory_path() / ("wc-session-" + std::to_string(::getpid()));
    TempProfile() { fs::create_directories(dir); }
    ~TempProfile() { fs::remove_all(dir); }
};

app::Options HeadlessGameOptions(const fs::path& profile) {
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
    EXPECT_EQ(app::PrepareProfile(HeadlessGameOptions(profile.dir), paths, errors), 2);
    EXPECT_NE(errors.str().find("in use by another copy of the game"), std::string::npos) << errors.str();
    EXPECT_EQ(other.GetInt("Money"), 12);
}

TEST(GameSession, HeadlessRunStartsOnAFreshProfileAndKeepsItsStore) {
    TempProfile profile;
    EXPECT_EQ(app::RunHeadlessGame(HeadlessGameOptions(profile.dir)), 0);
    EXPECT_TRUE(fs::exists(profile.dir / "settings.sqlite3"));
    // The store was released at shutdown: the profile can be opened again.
    engine::SettingsStore::Options again;
    again.folder = profile.dir;
    EXPECT_NO_THROW(engine::SettingsStore reopened(again));
}

TEST(GameSession, ContentThatFailsValidationStopsStartUpWithEveryErrorListed) {
    TempProfile profile;
    const fs::path content = profile.dir / "content";
    fs::copy(WC_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
    // Two kinds of damage, made in a copy so the built content stays intact: a stray brace after
    // the end of a level breaks its JSON syntax, while the record is well-formed JSON with an
    // unknown field. Both must appear in one error text, so checking may not stop at the first.
    std::ofstream(content / "levels" / "level01.json", std::ios::app) << "{";
    std::ofstream(content / "records" / "broken.json") << R"({"type": "CoreConfig", "levelz": []})";
    const fs::path profileDir = profile.dir / "profile";
    fs::create_directories(profileDir);
    for (const fs::path& root : {content, fs::path("/etc")}) {
        app::Options o = HeadlessGameOptions(profileDir);
        o.contentDir = root.string();
        std::ostringstream errors;
        app::GamePaths paths;
        EXPECT_EQ(app::PrepareProfile(o, paths, errors), 2) << root;
        EXPECT_NE(errors.str().find("the game does not start"), std::string::npos) << errors.str();
        if (root == content) {
            EXPECT_NE(errors.str().find("levels/level01.json: line "), std::string::npos) << errors.str();
            EXPECT_NE(errors.str().find("records/broken.json: /levelz: unknown field"), std::string::npos)
                << errors.str();
        } else {
            EXPECT_NE(errors.str().find("not a content root"), std::string::npos) << errors.str();
        }
        EXPECT_FALSE(fs::exists(profileDir / "settings.sqlite3"));  // nothing in the profile touched
    }
}
