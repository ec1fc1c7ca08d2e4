// Power-cut durability of the player's progress: a child process plays headless (autoplay) on one profile
// and is killed with SIGKILL at a random moment, 20 times with a fixed seed. After every kill the store must
// open intact (nothing set aside, no diagnostics) and its money and level must never have gone backwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "app/GameSession.h"
#include "engine/store/SettingsStore.h"
#include "managers/MData.h"
#include "tests/support/TempFolder.h"

namespace {

using Keys = Orvel::HyperCasualTemplate::Managers::MData::PrefsNames;

struct Progress {
    int money = 0;
    int level = 0;
};

// Opens the profile's store as the next start of the game would; fails the test on any store problem.
Progress Reopen(const std::filesystem::path& profile, int round) {
    std::ostringstream problems;
    engine::SettingsStore::Options options;
    options.folder = profile;
    options.diagnostics = [&](std::string_view text) { problems << text << '\n'; };
    engine::SettingsStore store(options);
    EXPECT_EQ(problems.str(), "") << "round " << round;
    for (const auto& entry : std::filesystem::directory_iterator(profile))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
            << "round " << round << ": " << entry.path();
    return {store.GetInt(Keys::MONEY, 0), store.GetInt(Keys::CURRENT_LEVEL, 0)};
}

TEST(Durability, SigkillAtRandomMomentsNeverLosesOrCorruptsSavedProgress) {
    testsupport::TempFolder folder;
    const std::filesystem::path profile = folder.Path() / "profile";
    // Made first: a child killed before its start-up creates the folder leaves nothing to reopen.
    std::filesystem::create_directories(profile);
    std::mt19937 random(20261226);
    // Milliseconds into the child's run: start-up (content validation included) takes the first second or two
    // under the sanitizers, so most kills fall in play.
    std::uniform_int_distribution<int> moment(1500, 6000);
    Progress last;
    int progressed = 0;
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            app::Options o;
            o.mode = app::Mode::Headless;
            o.profileDir = profile.string();
            o.contentDir = WC_TEST_CONTENT_DIR;
            o.seed = static_cast<std::uint64_t>(round + 1);
            o.autoplay = true;
            o.frames = 1000000;
            ::_exit(app::RunHeadlessGame(o));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself";
        const Progress now = Reopen(profile, round);
        EXPECT_GE(now.money, last.money) << "round " << round;
        EXPECT_GE(now.level, last.level) << "round " << round;
        progressed += now.level > last.level || now.money > last.money;
        last = now;
    }
    // The kills fell while playing, not only during start-up: progress was saved along the way.
    EXPECT_GT(progressed, 0);
}

TEST(Durability, AFileSizeLimitIsAFullDiskNotTheEndOfTheGame) {
    // Under `ulimit -f` a write past the limit raises SIGXFSZ: the game must take it as a full disk (play
    // goes on, nothing saved is lost), not die at its first save.
    testsupport::TempFolder folder;
    const std::filesystem::path profile = folder.Path() / "profile";
    std::filesystem::create_directories(profile);
    {
        engine::SettingsStore::Options options;
        options.folder = profile;
        engine::SettingsStore store(options);
        store.SetInt(Keys::MONEY, 70);
        store.SetInt(Keys::CURRENT_LEVEL, 3);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Two pages of the store's log: the game's first writes at start-up already go past it.
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        app::Options o;
        o.mode = app::Mode::Headless;
        o.profileDir = profile.string();
        o.contentDir = WC_TEST_CONTENT_DIR;
        o.seed = 1;
        o.autoplay = true;
        o.frames = 300;
        ::_exit(app::RunHeadlessGame(o));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the game was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const Progress now = Reopen(profile, 0);
    EXPECT_GE(now.money, 70);
    EXPECT_GE(now.level, 3);
}

}  // namespace
