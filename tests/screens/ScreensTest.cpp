// The lobby, result and rate-us screens driven through real pointer presses on their buttons.
#include "engine/content/Assets.h"
#include "engine/services/DeviceServices.h"
#include "graphics/QualityManager.h"
#include "tests/screens/ScreensFixture.h"

namespace screenstest {
namespace {

class LobbyTest : public ScreensFixture {};

// The stored level number counts from 0 and the label adds one, so a fresh profile with 0 reads
// "LEVEL 1".
TEST_F(LobbyTest, AFreshProfileShowsLevelOneAndNoMoneyAndPlayStartsOnce) {
    auto* lobby = ShowScreen<S::LobbyScreen>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(TextOf(lobby->_levelText), "LEVEL 1");
    EXPECT_EQ(TextOf(lobby->_moneyText), "0");
    EXPECT_FALSE(lobby->devButton.Get()->GetObject().ActiveSelf()) << "the developer entry is hidden";

    Click(lobby->_playBtn);
    // These three lists are compared whole, so the click must cause exactly one command, one
    // vibration with id 0 and one sound, with nothing recorded while the screen was opening.
    EXPECT_EQ(gameCommands, std::vector<std::string>{"start"});
    EXPECT_EQ(vibrations, std::vector<int>{0});
    EXPECT_EQ(sounds, std::vector<M::SoundType>{M::SoundType::ButtonClick});
    Click(lobby->_playBtn);
    EXPECT_EQ(gameCommands.size(), 1u) << "only the first tap of a showing starts play";

    Data()->Money.Set(120);
    // No frame has run since the money was set, so the label still shows a lower number than 120.
    EXPECT_LT(std::stoi(TextOf(lobby->_moneyText)), 120) << "the coin counter counts up to paid money";
    rt.Step(60);
    EXPECT_EQ(TextOf(lobby->_moneyText), "120") << "and arrives within a second";

    // Up to the largest money: every number on the way fits (the float steps reach 2^31).
    Data()->Money.Set(2147483000);
    // The counter first settles at 2147483000, so the next climb covers just the last 647 values.
    // Floats in that range are 128 apart and 2147483647 rounds up to 2^31, one more than an int
    // can hold.
    rt.Step(60);
    Data()->Money.Set(2147483647);
    for (int frame = 0; frame < 60; ++frame) {
        rt.Step();
        // Parsed as long long, so a shown number beyond the int range would fail the bounds below
        // instead of throwing.
        const long long shown = std::stoll(TextOf(lobby->_moneyText));
        EXPECT_GE(shown, 2147483000LL);
        EXPECT_LE(shown, 2147483647LL);
    }
    EXPECT_EQ(TextOf(lobby->_moneyText), "2147483647");
}

TEST_F(LobbyTest, SettingsTogglesTintTheirButtons) {
    auto* lobby = ShowScreen<S::LobbyScreen>();
    Click(lobby->settingsButton);
    ASSERT_TRUE(lobby->settingsMenu.Get()->ActiveSelf());
    // The pointer is kept across the click so that the same image is compared before and after.
    auto* soundImage = lobby->soundButton.Get()->GetComponent<ui::Image>();
    EXPECT_EQ(soundImage->GetColor(), lobby->enabledIconColor);
    Click(lobby->soundButton);
    // Both the stored setting and the tint are checked, because a button that changed colour
    // without changing the data would look right to a player.
    EXPECT_FALSE(Data()->SoundEnabled.Value());
    EXPECT_EQ(soundImage->GetColor(), lobby->disabledIconColor);
    Click(lobby->vibrationButton);
    EXPECT_FALSE(vibro->VibrationsEnabled.Value());
    EXPECT_EQ(lobby->vibrationButton.Get()->GetComponent<ui::Image>()->GetColor(), lobby->disabledIconColor);
    // The settings button is a toggle: the first click opened the menu and this one closes it.
    Click(lobby->settingsButton);
    EXPECT_FALSE(lobby->settingsMenu.Get()->ActiveSelf());
}

TEST_F(LobbyTest, TheRateUsButtonOpensTheDialogAtAnyLevel) {
    auto* lobby = ShowScreen<S::LobbyScreen>();
    Click(lobby->settingsButton);
    // The button lies inside the menu, hence the click on settings first. The profile is still at
    // level number 0, where the prompt does not open by itself, so the dialog must come from this
    // press.
    Click(lobby->rateUsButton);
    rt.Step(2);
    auto* dialog = manager->TryGet<S::RateUsScreen>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetDisplayMode(), Orvel::Gui::DisplayMode::DialogHideScreen);
}

class ResultTest : public ScreensFixture {};

// Frames run at 60 per second. The first click comes about 1 s after the screen is shown, inside
// the 1.5 s delay; the second comes after about 2 s, past the delay and the 0.3 s fade that end at
// 1.8 s.
TEST_F(ResultTest, WinContinueIsInteractableOnlyAfterItsDelayAndLoadsTheNextLevelOnce) {
    auto* win = ShowScreen<S::WinScreen>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(TextOf(win->_levelText), "LEVEL 1");
    EXPECT_EQ(sounds, std::vector<M::SoundType>{M::SoundType::LevelComplete});
    // The button starts fully transparent, and its alpha is checked again once the fade is over.
    EXPECT_FLOAT_EQ(win->_continueBtnCanvasGroup.Get()->Alpha(), 0);

    rt.Step(60);  // 1 s: still inside the delay
    Click(win->_continueBtn);
    EXPECT_TRUE(gameCommands.empty()) << "taps before the delay are ignored";

    rt.Step(60);  // past 1.5 s + 0.3 s
    EXPECT_FLOAT_EQ(win->_continueBtnCanvasGroup.Get()->Alpha(), 1);
    Click(win->_continueBtn);
    Click(win->_continueBtn);
    // Three clicks have been made by now: one too early, one that counts and one repeat. A single
    // "next" and a single vibration show that the other two had no effect.
    EXPECT_EQ(gameCommands, std::vector<std::string>{"next"});
    EXPECT_EQ(vibrations, std::vector<int>{0});
    EXPECT_EQ(sounds.back(), M::SoundType::ButtonClick);
}

TEST_F(ResultTest, FailContinueReplaysTheSameTemplate) {
    auto* fail = ShowScreen<S::FailScreen>();
    EXPECT_EQ(sounds, std::vector<M::SoundType>{M::SoundType::LevelFailed});
    // Two seconds are allowed to pass so that the continue button takes the click.
    rt.Step(120);
    Click(fail->_continueBtn);
    // The recorded text carries the command's argument: false replays the same level template,
    // whereas the developer panel's level buttons send true.
    EXPECT_EQ(gameCommands, std::vector<std::string>{"restart(false)"});
}

// One row of the reward table: the level's bonus, the authored rewards, the index into them and
// the reward expected from LevelReward.
struct RewardCase {
    int bonus;
    std::vector<std::int32_t> rewards;
    // May lie outside the table on either side; the rows cover an index past the end and a
    // negative one.
    int templateIndex;
    int expected;
};

class WinRewardTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(WinRewardTest, RewardIsBonusPlusTheClampedTableEntry) {
    const RewardCase& c = GetParam();
    EXPECT_EQ(S::WinScreen::LevelReward(c.bonus, c.rewards, c.templateIndex), c.expected);
}

// Index 4 in a table of two uses the last entry: 7 + 20 = 27. An empty table adds nothing, so 3
// stays 3, and index -1 uses the first entry, giving 0 + 5 = 5. 2147483000 + 1000 would pass the
// int maximum by 353, so the result stops at 2147483647, and the last row does the same at the
// negative end.
INSTANTIATE_TEST_SUITE_P(Table, WinRewardTest,
                         ::testing::Values(RewardCase{7, {10, 20}, 4, 27}, RewardCase{7, {10, 20}, 0, 17},
                                           RewardCase{3, {}, 2, 3}, RewardCase{0, {5}, -1, 5},
                                           // Large authored rewards saturate instead of wrapping negative.
                                           RewardCase{2147483000, {1000}, 0, 2147483647},
                                           RewardCase{-2147483000, {-1000}, 0, -2147483648}));

class GameScreenTest : public ScreensFixture {};

TEST_F(GameScreenTest, TheTutorialHintHidesOnTheConfiguredTapAndStaysHiddenForTheInstance) {
    auto input = Tarnwick::Common::Modules::Input::CInput::Get(&rt.CreateObject("Input"), "");
    // The shared fixture registers no CInput, so each game screen test adds one before the screen
    // is shown.
    Modules::All().Register(input);
    SceneObject& levelObject = rt.CreateObject("Level");
    auto& level = levelObject.AddComponent<Orvel::Wobblecrash::Infos::LevelInfo>();
    level.showTutorial = true;
    // The level and its tutorial flag are in place before the screen is shown, since showing is
    // when the hint is set up.
    game->CurrentLevel.Set(Handle<Orvel::Wobblecrash::Infos::LevelInfo>(&level));
    Data()->CurrentLevelNumber.Set(4);

    auto* screen = ShowScreen<S::GameScreen>();
    ASSERT_NE(screen, nullptr);
    // Stored number 4 is shown as 5, here without the "LEVEL " prefix used by the lobby and result
    // screens.
    EXPECT_EQ(TextOf(screen->_levelText), "5");
    const float fingerStart = screen->_finger.Get()->LocalPosition().x;
    rt.Step(10);
    EXPECT_NE(screen->_finger.Get()->LocalPosition().x, fingerStart) << "the finger slides";
    // The taps go straight through the command, so no frame passes between them and the hint must
    // react inside the call. It survives two taps and goes on the third.
    input->OnTap.Execute();
    input->OnTap.Execute();
    EXPECT_TRUE(screen->_tutorialFinger.Get()->GetObject().ActiveSelf());
    input->OnTap.Execute();
    EXPECT_FALSE(screen->_tutorialFinger.Get()->GetObject().ActiveSelf()) << "hidden on the third tap";

    manager->Close(screen, false);
    rt.Step();
    auto* again = ShowScreen<S::GameScreen>();
    ASSERT_EQ(again, screen) << "the pool hands back the same instance";
    // The tap count belongs to the pooled instance and is not reset when the screen is shown
    // again, which is why the hint stays hidden.
    EXPECT_EQ(again->TapCount(), 3);
    EXPECT_FALSE(again->_tutorialFinger.Get()->GetObject().ActiveSelf()) << "nothing shows the hint again";
}

TEST_F(GameScreenTest, TheFingerStopsWhenTheScreenIsDisabledAndStaysStillOnALevelWithoutTheTutorial) {
    Modules::All().Register(Tarnwick::Common::Modules::Input::CInput::Get(&rt.CreateObject("Input"), ""));
    SceneObject& levelObject = rt.CreateObject("Level");
    auto& level = levelObject.AddComponent<Orvel::Wobblecrash::Infos::LevelInfo>();
    level.showTutorial = true;
    game->CurrentLevel.Set(Handle<Orvel::Wobblecrash::Infos::LevelInfo>(&level));
    auto* screen = ShowScreen<S::GameScreen>();
    ASSERT_NE(screen, nullptr);
    // The reference is used after the screen is closed and again after it is reopened. That works
    // because the pool keeps the instance, which the later ASSERT_EQ on again confirms.
    ui::RectTransform& finger = *screen->_finger.Get();
    const float start = 0;  // the finger's authored x in the template
    rt.Step(10);
    ASSERT_NE(finger.LocalPosition().x, start);

    manager->Close(screen, false);
    rt.Step();
    // Compared for exact equality: closing must put the finger back at its authored x, not merely
    // stop it where it was.
    EXPECT_EQ(finger.LocalPosition().x, start) << "the closed screen's finger is back at its place";
    rt.Step(10);
    EXPECT_EQ(finger.LocalPosition().x, start) << "and no tween moves it any more";

    // The flag is changed on the level that is still current, so the next showing of the same
    // screen finds a level without the tutorial.
    level.showTutorial = false;
    auto* again = ShowScreen<S::GameScreen>();
    ASSERT_EQ(again, screen);
    rt.Step(10);
    EXPECT_EQ(finger.LocalPosition().x, start) << "a level without the tutorial has a still finger";
}

TEST_F(GameScreenTest, AnInsetSafeAreaMovesTheBarToTheTopEdgeOfItsAnchor) {
    Modules::All().Register(Tarnwick::Common::Modules::Input::CInput::Get(&rt.CreateObject("Input"), ""));
    // A safe area as tall as the 1920 screen leaves the bar at its authored y of 700. At 1800 the
    // screen is inset, and the bar moves to y = 0.
    struct Case {
        float safeHeight;
        float expectedY;
    };
    for (const Case c : {Case{1920, 700}, Case{1800, 0}}) {
        ScreenSettings screen = rt.Screen();
        screen.safeArea = {0, 0, 1080, c.safeHeight};
        // The new safe area is set before the screen is shown, because the bar is placed as part
        // of showing.
        rt.SetScreen(screen);
        auto* shown = ShowScreen<S::GameScreen>();
        ASSERT_NE(shown, nullptr);
        ui::RectTransform& bar = *shown->_progressbarRect.Get();
        EXPECT_EQ(bar.AnchoredPosition().y, c.expectedY) << "safe area height " << c.safeHeight;
        EXPECT_EQ(bar.AnchoredPosition().x, 40) << "x is kept";
        manager->Close(shown, false);
        rt.Step();
        // The pool hands back the same instance, so the authored position is restored; otherwise a
        // later case would start from wherever this one left the bar.
        bar.SetAnchoredPosition({40, 700});
    }
}

class DevPanelTest : public ScreensFixture {};

TEST_F(DevPanelTest, F2OpensThePanelAsADialogOnce) {
    rt.CreateObject("DevHotkey").AddComponent<S::DevPanelHotkey>();
    rt.Step();
    // Each round is a full press and release with a frame for each, so the second round is a new
    // key press made while the panel is already open.
    for (int press = 0; press < 2; ++press) {
        rt.InjectKey(Key::F2, true);
        rt.Step();
        rt.InjectKey(Key::F2, false);
        rt.Step();
    }
    // GetAll is used because TryGet could not show that a second panel had been opened.
    auto panels = manager->GetAll<S::DevPanel>();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->GetDisplayMode(), Orvel::Gui::DisplayMode::Dialog);
}

// The panel's buttons, each pressed on a panel open over a fresh profile at level number 0 with quality
// Medium (the real quality manager).
class DevPanelButtonsTest : public DevPanelTest {
protected:
    Orvel::GameGraphics::QualityManager* quality = nullptr;
    S::DevPanel* panel = nullptr;
    // Counts ChangeLevelBG, which the panel sends when stepping forward but not when stepping
    // back.
    int backgroundChanges = 0;
    void SetUp() override {
        DevPanelTest::SetUp();
        rt.Holder<Assets>()->SetRoot(WC_TEST_CONTENT_DIR);
        // The position in this list is the number that gets stored: Low is 0, Medium 1, High 2 and
        // Ultra 3.
        DeviceServices::Of(rt).Quality().SetLevelNames({"Low", "Medium", "High", "Ultra"});
        // Stored before InitManager runs, so the manager starts from the saved value 1 and the
        // panel shows "Medium".
        rt.Holder<M::SettingsStoreHolder>()->Store().SetInt(
            Orvel::GameGraphics::QualityManager::QualityFileName, 1);
        quality = &rt.CreateObject("Quality").AddComponent<Orvel::GameGraphics::QualityManager>();
        quality->InitManager();
        // Added to the base fixture's list, so the shared TearDown disposes it together with the
        // others.
        watches.push_back(game->ChangeLevelBG.Subscribe([this](rx::Unit) { ++backgroundChanges; }));
        // The panel is shown as a dialog, so ShowScreen, which uses the Screen mode, does not fit
        // here.
        panel = manager->Show<S::DevPanel>(Orvel::Gui::DisplayMode::Dialog);
        rt.Step(3);
        ASSERT_NE(panel, nullptr);
    }
};

TEST_F(DevPanelButtonsTest, LevelStepsReloadWithoutRewardAndBackFromZeroStoresMinusOne) {
    EXPECT_EQ(TextOf(panel->qualityText), "Medium");
    Click(panel->nextLevelButton);
    EXPECT_EQ(Data()->CurrentLevelNumber.Value(), 1);
    EXPECT_EQ(gameCommands, std::vector<std::string>{"restart(true)"});
    EXPECT_EQ(backgroundChanges, 1) << "the next level changes the background";
    Click(panel->previousLevelButton);
    Click(panel->previousLevelButton);
    // One step forward and two back go 0, 1, 0, -1: stepping back does not stop at zero, and each
    // step asks for a reload.
    EXPECT_EQ(Data()->CurrentLevelNumber.Value(), -1);
    EXPECT_EQ(gameCommands, (std::vector<std::string>{"restart(true)", "restart(true)", "restart(true)"}));
    EXPECT_EQ(backgroundChanges, 1) << "stepping back keeps it";
    Click(panel->addMoneyButton);
    EXPECT_EQ(Data()->Money.Value(), 500);
}

TEST_F(DevPanelButtonsTest, MoneyAndLevelStepsSaturateAtTheLargestValues) {
    auto& store = rt.Holder<M::SettingsStoreHolder>()->Store();
    // 2147483600 + 500 is 453 above the largest int, so the sum has to stop at 2147483647.
    Data()->Money.Set(2147483600);
    Click(panel->addMoneyButton);
    EXPECT_EQ(Data()->Money.Value(), 2147483647) << "+500 near the top must not wrap negative";
    // The stored value is read as well, to show that the limited amount is also what gets saved.
    EXPECT_EQ(store.GetInt(M::MData::PrefsNames::MONEY, 0), 2147483647);
    Data()->CurrentLevelNumber.Set(M::MData::kMaxLevelNumber);
    // At the largest level number the next button leaves the value where it is, in memory and in
    // the store.
    Click(panel->nextLevelButton);
    EXPECT_EQ(Data()->CurrentLevelNumber.Value(), M::MData::kMaxLevelNumber);
    EXPECT_EQ(store.GetInt(M::MData::PrefsNames::CURRENT_LEVEL, 0), M::MData::kMaxLevelNumber);
}

TEST_F(DevPanelButtonsTest, TheQualityButtonCyclesInEnumOrderStoringEachStep) {
    auto& store = rt.Holder<M::SettingsStoreHolder>()->Store();
    // The cycle starts after Medium and wraps from Ultra back to Low, so four clicks return to the
    // starting level.
    const std::pair<const char*, int> steps[] = {{"High", 2}, {"Ultra", 3}, {"Low", 0}, {"Medium", 1}};
    for (const auto& [name, stored] : steps) {
        Click(panel->qualityButton);
        EXPECT_EQ(TextOf(panel->qualityText), name);
        // The default of -1 is not a valid level, so a missing key cannot be mistaken for Low,
        // which is stored as 0.
        EXPECT_EQ(store.GetInt(Orvel::GameGraphics::QualityManager::QualityFileName, -1), stored) << name;
    }
}

TEST_F(DevPanelButtonsTest, ResetErasesTheSavedStateAndQuits) {
    auto& store = rt.Holder<M::SettingsStoreHolder>()->Store();
    // The key must exist before the reset; otherwise the check that it is gone would pass without
    // proving anything.
    ASSERT_TRUE(store.HasKey(Orvel::GameGraphics::QualityManager::QualityFileName));
    EXPECT_FALSE(rt.QuitRequested());
    // Pressed between frames: a press inside a frame would shut the runtime down right after it.
    panel->resetButton.Get()->Press();
    EXPECT_FALSE(store.HasKey(Orvel::GameGraphics::QualityManager::QualityFileName));
    EXPECT_TRUE(rt.QuitRequested());
}

TEST_F(DevPanelButtonsTest, TheCloseButtonClosesThePanel) {
    Click(panel->closeButton);
    // By now Click has run the frame with the release, and the manager no longer finds the panel.
    EXPECT_EQ(manager->TryGet<S::DevPanel>(), nullptr);
}

class RateUsTest : public ScreensFixture {};

// The prompt comes at multiples of five from level 1 upwards, so of the numbers tried 5 and 10
// open it.
TEST_F(RateUsTest, OpensWhenTheLevelNumberReachesTheFrequencyButNotAtStart) {
    std::vector<int> openedAt;
    // 0 and -5 are multiples of the frequency too, but below level 1 the prompt never opens (the developer
    // panel's "previous level" reaches them).
    for (int level : {1, 0, -5, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        // Setting the number is the trigger; the two steps then give the dialog time to open
        // before it is looked for.
        Data()->CurrentLevelNumber.Set(level);
        rt.Step(2);
        if (auto* dialog = manager->TryGet<S::RateUsScreen>()) {
            openedAt.push_back(level);
            // The dialog is closed before the next number is tried. Left open, it would still be
            // found at 6 and be counted as opened there too.
            Click(dialog->backButton);
            rt.Step(2);
        }
    }
    EXPECT_EQ(openedAt, (std::vector<int>{5, 10}));
}

TEST_F(RateUsTest, TheRateButtonOpensTheStoreLinkAndCloses) {
    std::vector<std::string> opened;
    // The opener is replaced by one that records the link, so the test can compare it and no
    // browser or store is started.
    S::ExternalLinks::Of(rt).SetOpener([&](const std::string& link) { opened.push_back(link); });
    // Executes the rate-us command directly, so neither the lobby nor a matching level number is
    // needed to open the dialog.
    App::Common().Resolve<M::CRateUs>()->RateUs.Execute();
    rt.Step(2);
    auto* dialog = manager->TryGet<S::RateUsScreen>();
    ASSERT_NE(dialog, nullptr);
    Click(dialog->rateUsButton);
    rt.Step(2);
    // Comparing the whole list shows that one click opens the link once.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/wobblecrash"});
    EXPECT_EQ(manager->TryGet<S::RateUsScreen>(), nullptr);
}

}  // namespace
}  // namespace screenstest
