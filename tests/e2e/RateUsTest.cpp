// The rate-us prompt end to end: it opens over the next lobby when a win brings the level number to a
// multiple of the authored frequency, never at start-up, and the player's dismiss brings the lobby back.
#include "tests/e2e/GameRun.h"

#include <algorithm>
#include <vector>

#include "app/HeadlessInputDriver.h"
#include "app/StateDump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/RateUsScreen.h"

namespace e2etest {
namespace {

TEST(RateUs, OpensOverTheNextLobbyWhenAWinReachesTheFrequency) {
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

    // The next level's lobby and the dialog are both open and shown; the dialog draws over the lobby and its
    // blocker keeps the lobby's buttons from the player's taps. Their order on the stack is the GUI
    // manager's: the lobby enters after the dialog, but a screen goes in before the first persistent entry
    // (the screen messages' toast layer, made by the first start's analytics notice), so it is not checked.
    const Json dump = app::DumpGuiStack();
    std::vector<Json> shown;
    for (const Json& e : dump["stack"])
        if (e["type"] != "ScreenMessage")  // what each GUI shows ("texts", "rects") is left out here
            shown.push_back(Json({{"type", e["type"]}, {"mode", e["mode"]}, {"hidden", e["hidden"]}}));
    std::sort(shown.begin(), shown.end(), [](const Json& a, const Json& b) { return a["type"] < b["type"]; });
    EXPECT_EQ(
        Json(shown),
        Json::array({Json({{"type", "LobbyScreen"}, {"mode", "Screen"}, {"hidden", false}}),
                     Json({{"type", "RateUsScreen"}, {"mode", "DialogHideScreen"}, {"hidden", false}})}))
        << dump["stack"].dump();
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
