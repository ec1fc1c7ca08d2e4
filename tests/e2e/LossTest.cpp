// Losing a level end to end: the ball falls past the platform, the fail screen shows, and its continue
// replays the same template and pays the rewards of the ragdolls killed in the lost attempt. Seeded runs
// with the same scripted input are repeatable to the last figure of their report and state dump.
#include "tests/e2e/GameRun.h"

#include <memory>

#include "gameplay/HumanRagdoll.h"
#include "screens/ResultScreen.h"

namespace e2etest {
namespace {

using Orvel::Wobblecrash::Components::HumanRagdoll;

// The killed ragdolls' rewards: what the next load of the level pays into the money.
int KilledRewards(GameRun& run) {
    int sum = 0;
    for (auto* r : run.Runtime().FindObjectsOfType<HumanRagdoll>(true)) {
        if (r->health <= 0)
            sum += r->rewards;
    }
    return sum;
}

// Waits for the fail screen of `level` (as shown) and checks what it shows.
bool SeeFailScreen(GameRun& run, int level, int money) {
    Screens::FailScreen* fail = nullptr;
    if (!run.StepUntil([&] { return (fail = run.Shown<Screens::FailScreen>("FailScreen")) != nullptr; },
                       kLevelSeconds, "fail screen"))
        return false;
    run.StepSeconds(0.1);  // its initialisation awaits the contracts
    EXPECT_EQ(GameRun::TextOf(fail->_levelText), "LEVEL " + std::to_string(level));
    EXPECT_EQ(GameRun::TextOf(fail->_moneyText), std::to_string(money));
    EXPECT_FALSE(fail->_continueBtn->IsInteractable()) << "continue is held back at first";
    return true;
}

TEST(LevelLoss, WithoutPlatformInputTheBallFallsAndContinueReplaysTheSameTemplate) {
    testsupport::TempFolder folder;
    GameRun run(folder);
    ASSERT_TRUE(run.Start());
    run.AddScreenTapper();
    ASSERT_TRUE(run.StepUntil([&] { return !run.Results().empty(); }, kStartUpSeconds + kLevelSeconds,
                              "result of level 1 without platform input"));
    ASSERT_FALSE(run.Results().front().win) << "level 1 was won without touching the platform";
    ASSERT_TRUE(SeeFailScreen(run, 1, 0));
    const int bonus = KilledRewards(run);

    // The screen tapper continues once the button is interactable and starts the replay from the lobby.
    ASSERT_TRUE(run.StepUntil([&] { return run.Session().Recorder().LevelOpen(); }, 10, "replay of level 1"));
    EXPECT_EQ(GameRun::Data()->CurrentLevelNumber.Value(), 0);
    EXPECT_EQ(GameRun::Data()->Money.Value(), bonus);
    ASSERT_TRUE(run.StepUntil([&] { return run.Results().size() == 2; }, kLevelSeconds, "second result"));
    const Json report = run.End();
    const Json& levels = report["levels"];
    ASSERT_EQ(levels.size(), 2u) << report.dump(2);
    EXPECT_EQ(levels[0]["template"], 0);
    EXPECT_EQ(levels[1]["template"], 0);
    EXPECT_EQ(levels[0]["level"], 1);
    EXPECT_EQ(levels[1]["level"], 1);
    EXPECT_EQ(levels[0]["moneyAfter"], bonus);
    EXPECT_EQ(levels[1]["moneyBefore"], bonus);
    EXPECT_EQ(levels[0]["ballsLost"], 1);
    EXPECT_EQ(run.StoredInt("CurrentLevelNumber"), 0);
    const auto events = run.LevelEvents();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3),
              (std::vector<std::string>{"Level_start 1", "Level_fail 1", "Level_start 1"}));
}

// A level number past the authored list draws its template from the cycling range; the fail screen's
// continue must replay the drawn template, not draw again.
TEST(LevelLoss, ContinueReplaysTheDrawnCyclingTemplateAndPaysTheRagdollsKilledInTheLostAttempt) {
    AuthoredContent content;
    const int count = content.TemplateCount();
    const int cycling = content.Core().at("cyclingLevel").get<int>();
    // The template is drawn at random from the cycling range, and a single figure cannot die in a loss: the
    // run is started again with the next seed until the drawn template has two figures or more.
    testsupport::TempFolder folder;
    std::unique_ptr<GameRun> attempt;
    int drawn = -1;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        attempt.reset();  // one runtime at a time
        attempt = std::make_unique<GameRun>(folder, "profile" + std::to_string(seed));
        attempt->options.seed = seed;
        attempt->SeedStore({{"CurrentLevelNumber", count}, {"Money", 5}});
        ASSERT_TRUE(attempt->Start());
        attempt->AddScreenTapper();
        ASSERT_TRUE(attempt->StepUntil([&] { return attempt->Session().Recorder().LevelOpen(); },
                                       kStartUpSeconds, "play"));
        drawn = GameRun::Game()->LvlNum.Value();
        if (content.EnemyCount(drawn) + content.MinionCount(drawn) >= 2)
            break;
    }
    ASSERT_GE(content.EnemyCount(drawn) + content.MinionCount(drawn), 2)
        << "no seed drew a level with two figures";
    GameRun& run = *attempt;
    EXPECT_GE(drawn, cycling);
    EXPECT_LT(drawn, count);
    run.StepSeconds(0.5);  // the level spawns its units
    ASSERT_EQ(run.StrikeDown(1, true), 1);
    ASSERT_TRUE(run.StepUntil([&] { return !run.Results().empty(); }, kLevelSeconds,
                              "result of the level without platform input"));
    const app::LevelResult result = run.Results().front();
    ASSERT_FALSE(result.win) << "the level was won without touching the platform";
    // The struck figure, and any the falling ball finished off on its way down through the nets.
    EXPECT_GE(result.ragdollsKilled, 1);
    const int bonus = KilledRewards(run);
    EXPECT_GT(bonus, 0);
    ASSERT_TRUE(SeeFailScreen(run, count + 1, 5));
    ASSERT_TRUE(run.StepUntil([&] { return run.Session().Recorder().LevelOpen(); }, 10, "replay"));
    EXPECT_EQ(GameRun::Game()->LvlNum.Value(), drawn);
    EXPECT_EQ(GameRun::Data()->Money.Value(), 5 + bonus);
    // A few more replays: a fresh draw would soon pick another template of the range.
    constexpr std::size_t kAttempts = 5;
    ASSERT_TRUE(run.StepUntil([&] { return run.Results().size() == kAttempts; }, kAttempts * kLevelSeconds,
                              "results of the replays"));
    const Json report = run.End();
    for (std::size_t i = 0; i < kAttempts; ++i)
        EXPECT_EQ(report["levels"][i]["template"], drawn) << "attempt " << i + 1;
    EXPECT_EQ(report["levels"][1]["moneyBefore"], 5 + bonus);
    // Each continue paid that attempt's kills: the money never drops and is stored as the last one left it.
    for (std::size_t i = 1; i < kAttempts; ++i)
        EXPECT_GE(report["levels"][i]["moneyBefore"].get<int>(),
                  report["levels"][i - 1]["moneyBefore"].get<int>());
    EXPECT_EQ(run.StoredInt("Money"), report["levels"][kAttempts - 1]["moneyBefore"].get<int>());
    EXPECT_EQ(run.StoredInt("CurrentLevelNumber"), count);
}

// The report counts the figures killed in the level it reports: figures of a bigger level before wait dead
// in the pool (the smaller level does not reuse them all) and must not count again.
TEST(LevelLoss, EachResultCountsOnlyItsOwnKills) {
    AuthoredContent content;
    const int bigger = 3, smaller = 4;  // levels 4 and 5
    ASSERT_GT(content.EnemyCount(bigger), content.EnemyCount(smaller));
    testsupport::TempFolder folder;
    GameRun run(folder);
    run.SeedStore({{"CurrentLevelNumber", bigger}});
    ASSERT_TRUE(run.Start());
    run.AddScreenTapper();
    ASSERT_TRUE(run.StepUntil([&] { return run.Session().Recorder().LevelOpen(); }, kStartUpSeconds, "play"));
    run.StepSeconds(0.5);  // the level spawns its units
    const int struck = run.StrikeDown(100, false);
    ASSERT_TRUE(run.StepUntil([&] { return run.Results().size() == 2; }, 2 * kLevelSeconds + 10,
                              "the win and the next level's loss"));
    ASSERT_TRUE(run.Results()[0].win);
    EXPECT_EQ(run.Results()[0].ragdollsKilled, struck);
    ASSERT_EQ(run.Results()[1].templateIndex, smaller);
    ASSERT_FALSE(run.Results()[1].win) << "the next level was won without touching the platform";
    EXPECT_EQ(run.Results()[1].ragdollsKilled, 0);
}

TEST(SeededRuns, TheSameInputGivesTheSameReportAndStateApartFromWallClockFigures) {
    testsupport::TempFolder folder;
    // Play starts from the lobby's button; a drag then parks the platform at the left wall, so the ball
    // falls past it.
    const std::string input = folder.File("input.jsonl",
                                          "{\"t\":8.0,\"click\":\"LobbyScreen/Play\"}\n"
                                          "{\"t\":8.5,\"pointer\":\"down\",\"x\":270,\"y\":200}\n"
                                          "{\"t\":8.6,\"pointer\":\"move\",\"x\":200,\"y\":200}\n"
                                          "{\"t\":8.7,\"pointer\":\"move\",\"x\":120,\"y\":200}\n"
                                          "{\"t\":8.8,\"pointer\":\"move\",\"x\":40,\"y\":200}\n"
                                          "{\"t\":8.9,\"pointer\":\"up\",\"x\":40,\"y\":200}\n");
    Json reports[2], dumps[2];
    for (int i = 0; i < 2; ++i) {
        const std::string name = "run" + std::to_string(i);
        GameRun run(folder, name);
        run.options.inputFile = input;
        run.options.untilResults = 1;
        run.options.frames = static_cast<std::int64_t>((kStartUpSeconds + kLevelSeconds) * 60);
        run.options.dumpStateFile = (folder.Path() / (name + "-state.json")).string();
        ASSERT_TRUE(run.Start());
        while (!run.Session().Done())
            run.Session().Step();
        reports[i] = run.End();
        std::ifstream in(*run.options.dumpStateFile);
        dumps[i] = Json::parse(in);
    }
    ASSERT_EQ(reports[0]["levels"].size(), 1u) << reports[0].dump(2);
    EXPECT_EQ(reports[0]["input"]["clicks"][0]["interactable"], true) << "the play button took the tap";
    EXPECT_EQ(app::StripWallKeys(reports[0]), app::StripWallKeys(reports[1]));
    EXPECT_EQ(app::StripWallKeys(dumps[0]), app::StripWallKeys(dumps[1]));
}

}  // namespace
}  // namespace e2etest
