// The rate-us prompt end to end: it opens over the next lobby when a win brings the level number to a
// multiple of the authored frequency, never at start-up, and the player's dismiss brings the lobby back.
#include "tests/e2e/GameRun.h"

#include "app/HeadlessInputDriver.h"
#include "app/StateDump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/RateUsScreen.h"

namespace e2etest {
namespace {

TEST(RateUs, DISABLED_OpensOverTheNextLobbyWhenAWinReachesTheFrequency) {
    const int frequency = AuthoredContent().RateUsFrequency();
    if (frequency == 0)
        GTEST_SKIP() << "rateUsFrequency 0: the prompt never opens by itself";
    // A frequency of -1 opens it at every level.
    const int start = frequency > 0 ? frequency - 1 : 0;
    const int reached = start + 1;
    testsupport::TempFolder folder;
    GameRun run(folder);
    run.SeedStore({{"CurrentLevelNumber", start}});
    ASSERT_TRUE(run.Start());
    run.AddScreenTapper();
    ASSERT_TRUE(run.StepUntil([&] { return run.ReadyLobby() != nullptr; }, kStartUpSeconds, "lobby"));
    EXPECT_EQ(GameRun::TextOf(run.ReadyLobby()->_levelText), "LEVEL " + std::to_string(start + 1));

    // The level past the authored list is a cycling one; it is won by striking its ragdolls down rather
    // than by the autoplay player's aim, which is not what this test is about.
    ASSERT_TRUE(run.StepUntil([&] { return run.Session().Recorder().LevelOpen(); }, 5, "play"));
    EXPECT_EQ(run.Shown<Screens::RateUsScreen>("RateUsScreen"), nullptr) << "the stored number opens nothing";
    run.StepSeconds(0.5);  // the level spawns its units
    EXPECT_GT(run.StrikeDown(1000, false), 0);
    ASSERT_TRUE(run.StepUntil([&] { return run.Shown<Screens::RateUsScreen>("RateUsScreen") != nullptr; }, 10,
                              "rate-us dialog after winning level " + std::to_string(start + 1)));
    ASSERT_EQ(run.Results().size(), 1u);
    EXPECT_TRUE(run.Results().back().win);
    EXPECT_EQ(GameRun::Data()->CurrentLevelNumber.Value(), reached);

    // The next level's lobby enters the stack after the dialog, but the dialog draws over it and its
    // blocker keeps the lobby's buttons from the player's taps.
    // Screen messages (the first start's analytics notice) are toasts over everything: not part of this.
    const Json dump = app::DumpGuiStack();
    Json stack = Json::array();
    for (const Json& e : dump["stack"])
        if (e["type"] != "ScreenMessage")
            stack.push_back(e);
    ASSERT_EQ(stack.size(), 2u) << stack.dump();
    const auto entry = [](const Json& e) {  // what each GUI shows ("texts", "rects") is left out here
        return Json({{"type", e["type"]}, {"mode", e["mode"]}, {"hidden", e["hidden"]}});
    };
    EXPECT_EQ(entry(stack[0]),
              Json({{"type", "RateUsScreen"}, {"mode", "DialogHideScreen"}, {"hidden", false}}));
    EXPECT_EQ(entry(stack[1]), Json({{"type", "LobbyScreen"}, {"mode", "Screen"}, {"hidden", false}}));
    auto* dialog = run.Shown<Screens::RateUsScreen>("RateUsScreen");
    Screens::LobbyScreen* lobby = nullptr;
    ASSERT_TRUE(run.StepUntil([&] { return (lobby = run.ReadyLobby()) != nullptr; }, 1, "next lobby"));
    auto* dialogCanvas = dialog->GetComponent<engine::ui::Canvas>();
    auto* lobbyCanvas = lobby->GetObject().GetComponentInParent<engine::ui::Canvas>();
    ASSERT_TRUE(dialogCanvas && lobbyCanvas);
    EXPECT_GT(dialogCanvas->EffectiveSortingOrder(), lobbyCanvas->EffectiveSortingOrder());
    const auto* play = engine::ui::RectOf(lobby->_playBtn->GetObject());
    ASSERT_NE(play, nullptr);
    app::InjectTap(run.Runtime().Headless(), play->WorldRect().Center());
    run.StepSeconds(3.0 / 60);  // well inside the autoplay player's pause after its continue tap
    EXPECT_FALSE(run.Session().Recorder().LevelOpen()) << "a tap on the lobby went through the dialog";

    // The autoplay player taps the dialog's back button.
    ASSERT_TRUE(
        run.StepUntil([&] { return !run.Shown<Screens::RateUsScreen>("RateUsScreen") && run.ReadyLobby(); },
                      10, "lobby after dismissing the rate-us dialog"));
    EXPECT_EQ(GameRun::TextOf(run.ReadyLobby()->_levelText), "LEVEL " + std::to_string(reached + 1));
    run.End();
    EXPECT_EQ(run.StoredInt("CurrentLevelNumber"), reached);
}

}  // namespace
}  // namespace e2etest
