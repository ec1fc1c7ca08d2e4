// The first level end to end on a fresh profile: the lobby the player meets, the built-in player winning
// it, what the win pays and where it is kept (the settings store, analytics.jsonl), and the next start of
// the game finding it all again.
#include "tests/e2e/GameRun.h"

#include <cmath>

#include "gameplay/HumanRagdoll.h"
#include "screens/ResultScreen.h"

namespace e2etest {
namespace {

using Orvel::Wobblecrash::Components::HumanRagdoll;

TEST(FreshProfile, ShowsTheLobbyOfLevelOneWithNoMoney) {
    testsupport::TempFolder folder;
    GameRun run(folder);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.StepUntil([&] { return run.ReadyLobby() != nullptr; }, kStartUpSeconds, "lobby"));
    Screens::LobbyScreen& lobby = *run.ReadyLobby();
    EXPECT_EQ(GameRun::TextOf(lobby._levelText), "LEVEL 1");
    EXPECT_EQ(GameRun::TextOf(lobby._moneyText), "0");
    ASSERT_TRUE(lobby._playBtn);
    EXPECT_TRUE(lobby._playBtn->IsInteractable());
    EXPECT_EQ(GameRun::Game()->LvlNum.Value(), 0);
    run.End();
    EXPECT_EQ(run.StoredInt("Money"), 0);
    EXPECT_EQ(run.StoredInt("CurrentLevelNumber"), 0);
    EXPECT_TRUE(run.LevelEvents().empty());
}

// What winning the first template pays, from the authored records: its level reward, plus the rewards of
// the enemies (all of them die in a win) and of whichever minions died on the way.
struct LevelOnePay {
    int levelReward = 0;
    int enemyBonus = 0;
    int minionBonusMax = 0;
    LevelOnePay() {
        AuthoredContent content;
        levelReward = content.LevelReward(0);
        enemyBonus = content.EnemyRewards(0);
        minionBonusMax = content.MinionRewards(0);
    }
    int Least() const { return levelReward + enemyBonus; }
    int Most() const { return Least() + minionBonusMax; }
};

// Plays the fresh profile's first level with the autoplay player up to the lobby of level 2. On the way:
// the win comes two seconds after the last enemy died, and the win screen announces the pay while the
// money is still the old one. Returns the money the lobby shows, or -1 after a failure.
int WinLevelOne(GameRun& run) {
    const LevelOnePay pay;
    double lastDeath = -1;
    std::size_t dead = 0;
    double winAt = -1;
    rx::Disposable watch;
    const bool started = run.StepUntil(
        [&] {
            if (auto game = GameRun::Game(); game && watch.IsDisposed()) {
                watch = game->OnLevelCompleted.Subscribe([&](bool win) {
                    if (win && winAt < 0)
                        winAt = run.GameTime();
                });
            }
            std::size_t now = 0;
            for (auto* r : run.Runtime().FindObjectsOfType<HumanRagdoll>(true))
                now += r->health <= 0;
            if (now > dead)
                lastDeath = run.GameTime();
            dead = now;
            return !run.Results().empty();
        },
        kStartUpSeconds + kLevelSeconds, "result of level 1 played by the autoplay player");
    watch.Dispose();
    if (!started)
        return -1;
    const app::LevelResult result = run.Results().front();
    if (!result.win) {
        ADD_FAILURE() << "the autoplay player lost level 1 after " << result.duration << " s of play ("
                      << result.ragdollsKilled << " ragdolls killed, damage " << result.damage
                      << "): has level 1 been retuned out of its reach?";
        return -1;
    }
    EXPECT_EQ(result.level, 1);
    EXPECT_EQ(result.templateIndex, 0);
    EXPECT_EQ(result.moneyBefore, 0);
    // The win check runs two seconds after a death (timers never fire in their creation frame).
    EXPECT_GE(winAt - lastDeath, 2.0 - 1e-6) << "win at " << winAt << " s, last death at " << lastDeath;
    EXPECT_LE(winAt - lastDeath, 2.0 + 2.5 / 60) << "win at " << winAt << " s, last death at " << lastDeath;

    Screens::WinScreen* win = nullptr;
    if (!run.StepUntil([&] { return (win = run.Shown<Screens::WinScreen>("WinScreen")) != nullptr; }, 1,
                       "win screen"))
        return -1;
    run.StepSeconds(0.1);  // its initialisation awaits the contracts
    const int announced = std::stoi(GameRun::TextOf(win->_rewardText));
    EXPECT_GE(announced, pay.Least());
    EXPECT_LE(announced, pay.Most());
    EXPECT_EQ(GameRun::TextOf(win->_levelText), "LEVEL 1");
    EXPECT_EQ(GameRun::TextOf(win->_moneyText), "0") << "the reward is paid only on continue";

    Screens::LobbyScreen* lobby = nullptr;
    if (!run.StepUntil(
            [&] {
                lobby = run.ReadyLobby();
                return lobby && GameRun::Data()->CurrentLevelNumber.Value() == 1;
            },
            10, "lobby of level 2 after the win screen's continue"))
        return -1;
    EXPECT_EQ(GameRun::TextOf(lobby->_levelText), "LEVEL 2");
    const int money = GameRun::Data()->Money.Value();
    EXPECT_EQ(money, announced) << "the win screen announced what the continue pays";
    // The coin counter counts up to the paid money (stepping on would let the player tap play): it shows
    // no more than the money now, and the next start shows it at once (below).
    const int counted = std::stoi(GameRun::TextOf(lobby->_moneyText));
    EXPECT_GE(counted, 0);
    EXPECT_LE(counted, money);
    EXPECT_EQ(GameRun::Game()->LvlNum.Value(), AuthoredContent().TemplateCount() > 1 ? 1 : 0);
    return money;
}

TEST(LevelOne, TheAutoplayPlayerWinsItAndTheWinIsPaidStoredAndReported) {
    testsupport::TempFolder folder;
    GameRun run(folder);
    run.options.autoplay = true;
    ASSERT_TRUE(run.Start());
    const int money = WinLevelOne(run);
    ASSERT_GE(money, 0);
    const Json report = run.End();

    ASSERT_EQ(report["levels"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["levels"][0]["result"], "win");
    EXPECT_EQ(report["levels"][0]["moneyAfter"], money);
    EXPECT_EQ(run.StoredInt("Money"), money);
    EXPECT_EQ(run.StoredInt("CurrentLevelNumber"), 1);
    // Levels as the screens show them: the start and win of level number 0 carry 1, the level-up 2.
    EXPECT_EQ(run.LevelEvents(), (std::vector<std::string>{"Level_start 1", "Level_win 1", "level_up 2"}));
}

TEST(LevelOne, ASecondRunOnTheSameProfileResumesAfterTheWin) {
    testsupport::TempFolder folder;
    int money = -1;
    {
        GameRun first(folder);
        first.options.autoplay = true;
        ASSERT_TRUE(first.Start());
        money = WinLevelOne(first);
        ASSERT_GE(money, 0);
        first.End();
    }
    GameRun second(folder);
    second.options.seed = kSeed + 1;
    second.options.autoplay = true;
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.StepUntil([&] { return second.ReadyLobby() != nullptr; }, kStartUpSeconds, "lobby"));
    Screens::LobbyScreen& lobby = *second.ReadyLobby();
    EXPECT_EQ(GameRun::TextOf(lobby._levelText), "LEVEL 2");
    EXPECT_EQ(GameRun::TextOf(lobby._moneyText), std::to_string(money));
    EXPECT_EQ(GameRun::Data()->CurrentLevelNumber.Value(), 1);
    // The player goes on with the second template.
    ASSERT_TRUE(
        second.StepUntil([&] { return second.Session().Recorder().LevelOpen(); }, 5, "start of play"));
    const Json report = second.End();
    EXPECT_EQ(second.StoredInt("Money"), money);
    EXPECT_EQ(second.StoredInt("CurrentLevelNumber"), 1);
    EXPECT_EQ(second.LevelEvents(),
              (std::vector<std::string>{"Level_start 1", "Level_win 1", "level_up 2", "Level_start 2"}))
        << "analytics.jsonl is appended to, never started over";
}

}  // namespace
}  // namespace e2etest
