/*
 * Builds a running GUI with the game's screens in the pool and records what those screens ask the
 * game to do. SetUp opens an empty profile, registers the contracts with their recorders attached,
 * adds the data and rate-us components, and then hands the screen templates to the pool. A test
 * shows a screen with ShowScreen, presses its buttons with Click, and compares the recorded
 * sounds, vibrations and game commands with what it expects. The order matters in both directions:
 * the store opens before the data component exists, and TearDown cuts the recorders off before the
 * runtime goes down.
 */
#pragma once
// The GUI scene of tests/gui (static canvas, "GuiPool", GuiManager) plus the game's screens as code-built
// pool templates, a real MData on a fresh profile, a real MRateUs, and the other contracts registered as
// plain records whose commands the tests watch. Clicks are real pointer presses at a button's centre.
#include <unistd.h>

#include <filesystem>
#include <map>

#include "core/App.h"
#include "core/Modules.h"
#include "core/SettingsStoreHolder.h"
#include "engine/ui/Text.h"
#include "input/CInput.h"
#include "managers/CRateUs.h"
#include "managers/CollectionPageConfig.h"
#include "managers/CoreConfig.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MGame.h"
#include "managers/MRateUs.h"
#include "managers/MSound.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "screens/DevPanel.h"
#include "screens/ExternalLinks.h"
#include "screens/GameScreen.h"
#include "screens/LobbyScreen.h"
#include "screens/RateUsScreen.h"
#include "screens/ResultScreen.h"
#include "screens/ScreensContentTypes.h"
#include "tests/gui/GuiFixture.h"

namespace screenstest {

using namespace engine;
namespace M = Orvel::HyperCasualTemplate::Managers;
namespace S = Orvel::HyperCasualTemplate::Screens;
using Orvel::HyperCasualTemplate::App;
using Tarnwick::Common::Modules::Modules;
using Tarnwick::Common::Modules::Vibrations::CVibrationsManager;

// The contracts here have no game behind them: executing a command such as StartGameplay just adds
// an entry to a vector. Tests therefore check the exact sequence of requests, and a derived
// fixture must call this SetUp before it uses game, Data() or the pool.
class ScreensFixture : public guitest::GuiFixture {
protected:
    std::filesystem::path profile;
    std::shared_ptr<M::CConfig> config;
    std::shared_ptr<M::CGame> game;
    std::shared_ptr<M::CSound> sound;
    std::shared_ptr<CVibrationsManager> vibro;
    // The same object is placed in config->CoreConfig, so a test can reach the configuration the
    // screens read through this pointer.
    std::shared_ptr<Orvel::HyperCasualTemplate::Configs::CoreConfig> core =
        std::make_shared<Orvel::HyperCasualTemplate::Configs::CoreConfig>();
    std::vector<M::SoundType> sounds;
    std::vector<int> vibrations;
    std::vector<std::string> gameCommands;
    // Keeps the subscriptions until TearDown disposes them. Their callbacks capture this, so a
    // subscription added by a derived fixture belongs here too.
    std::vector<rx::Disposable> watches;

    void SetUp() override {
        GuiFixture::SetUp();
        // An exception that escapes scheduled work would otherwise not show up in the test's own
        // checks; the sink reports it as a failure with the name and description.
        rt.Scheduler().SetUnhandledErrorSink([](std::string_view name, std::exception_ptr error) {
            ADD_FAILURE() << name << ": " << engine::Logger::Describe(error);
        });
        S::RegisterScreensContentTypes(rt);
        // The process id and the test name together give each test its own profile directory, so
        // saved money or levels cannot leak from one test into another, even when processes run in
        // parallel.
        profile = std::filesystem::temp_directory_path() /
                  ("wc-screens-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(profile);
        std::filesystem::create_directories(profile);
        // The store must be open before MData is added further down, so that the data starts from
        // this empty profile.
        rt.Holder<M::SettingsStoreHolder>()->Open(profile);

        SceneObject& holder = rt.CreateObject("Contracts");
        config = M::CConfig::Get(&holder, "");
        // The configuration is filled before it is registered, so whoever resolves it finds the
        // core and collection settings already there.
        config->CoreConfig.Set(core);
        auto page = std::make_shared<Orvel::HyperCasualTemplate::Configs::CollectionPageConfig>();
        page->skinItemConfigs.resize(1);  // the first skin is always owned
        config->CollectionPagesConfig.Set({page});
        App::Common().Register(config);
        sound = M::CSound::Get(&holder, "");
        // Subscribing before registering means that not even the first sound requested through the
        // contract is missed.
        watches.push_back(sound->PlaySound.Subscribe([this](M::SoundType t) { sounds.push_back(t); }));
        App::Common().Register(sound);
        game = M::CGame::Get(&holder, "");
        watches.push_back(
            game->StartGameplay.Subscribe([this](rx::Unit) { gameCommands.push_back("start"); }));
        watches.push_back(
            game->LoadNextLevel.Subscribe([this](rx::Unit) { gameCommands.push_back("next"); }));
        watches.push_back(game->RestartLevel.Subscribe(
            [this](bool change) { gameCommands.push_back(change ? "restart(true)" : "restart(false)"); }));
        App::Common().Register(game);
        vibro = CVibrationsManager::Get(&holder, "");
        // Vibrations start enabled, which the settings test relies on when a single click has to
        // turn them off.
        vibro->VibrationsEnabled.Set(true);
        watches.push_back(vibro->PlayVibration.Subscribe([this](int id) { vibrations.push_back(id); }));
        Modules::All().Register(vibro);

        // These components come after the contracts above are registered. No plain CData or
        // CRateUs record is made here, and tests resolve both from App::Common() once these exist.
        rt.CreateObject("Data").AddComponent<M::MData>();
        rt.CreateObject("RateUs").AddComponent<M::MRateUs>();

        pool->AddTemplate("LobbyScreen", LobbyTemplate(), 1);
        pool->AddTemplate("WinScreen", ResultTemplate<S::WinScreen>(), 1);
        pool->AddTemplate("FailScreen", ResultTemplate<S::FailScreen>(), 1);
        pool->AddTemplate("RateUsScreen", RateUsTemplate(), 1);
        pool->AddTemplate("GameScreen", GameTemplate(), 1);
        pool->AddTemplate("DevPanel", DevPanelTemplate(), 1);
        // One frame runs with everything in place before the test body starts.
        rt.Step();
    }
    void TearDown() override {
        // The callbacks write into this fixture's vectors, so they are cut off before the base
        // teardown can trigger any more of them.
        for (auto& w : watches)
            w.Dispose();
        GuiFixture::TearDown();
        // The store is closed after the GUI has gone down and before its directory is deleted, so
        // it is not left open on removed files.
        rt.Holder<M::SettingsStoreHolder>()->Close();
        std::filesystem::remove_all(profile);
    }

    std::shared_ptr<M::CData> Data() { return App::Common().Resolve<M::CData>(); }

    // --- building templates -------------------------------------------------------------------------------
    SceneObject& Child(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        SceneObject& o = rt.CreateObject<ui::RectTransform>(name, &parent);
        auto* rect = ui::RectOf(o);
        // With both anchors on the parent's centre, position is an offset from that centre and
        // size is the real size, whatever the parent measures.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return o;
    }
    Handle<ui::Text> Label(SceneObject& parent, const std::string& name, Vec2 position) {
        return Handle<ui::Text>(&Child(parent, name, position, {600, 120}).AddComponent<ui::Text>());
    }
    // The button gets its own image on the same object; the settings test reads the tint from that
    // image. At 300 x 150, buttons must be placed far enough apart that a press at one centre does
    // not land on another.
    Handle<ui::Button> ButtonAt(SceneObject& parent, const std::string& name, Vec2 position) {
        SceneObject& o = Child(parent, name, position, {300, 150});
        o.AddComponent<ui::Image>();
        return Handle<ui::Button>(&o.AddComponent<ui::Button>());
    }
    // Returns the dormant root, which the caller owns, and a plain pointer to the screen component
    // on it. Moving the unique_ptr does not move the object, so the pointer stays good while the
    // template is wired. The animation type is None, so showing or closing adds no animation time
    // to the frame counts in the tests.
    template <class T>
    std::pair<std::unique_ptr<SceneObject>, T*> Root() {
        auto root = rt.template CreateDormant<ui::RectTransform>(T::StaticType().Name());
        Stretch(*root);
        root->template AddComponent<ui::CanvasGroup>();
        T* screen = &root->template AddComponent<T>();
        screen->_animationType = guitest::AnimationType::None;
        return {std::move(root), screen};
    }
    std::unique_ptr<SceneObject> LobbyTemplate() {
        auto [root, lobby] = Root<S::LobbyScreen>();
        lobby->_levelText = Label(*root, "Level", {0, 700});
        lobby->_moneyText = Label(*root, "Money", {0, 850});
        lobby->_playBtn = ButtonAt(*root, "Play", {0, -500});
        lobby->settingsButton = ButtonAt(*root, "Settings", {-350, 850});
        SceneObject& menu = Child(*root, "Menu", {0, 0}, {800, 800});
        // The menu starts closed, so a test must click the settings button before it can press the
        // sound, vibration or rate-us buttons inside.
        menu.SetActive(false);
        lobby->settingsMenu = Handle<SceneObject>(&menu);
        lobby->soundButton = ButtonAt(menu, "Sound", {0, 200});
        lobby->vibrationButton = ButtonAt(menu, "Vibration", {0, 0});
        lobby->rateUsButton = ButtonAt(menu, "RateUs", {0, -200});
        lobby->devButton = ButtonAt(*root, "Dev", {350, 850});
        // root is a structured binding, which a return statement does not move from by itself.
        // Without std::move this would try to copy a unique_ptr and fail to compile. The other
        // templates do the same.
        return std::move(root);
    }
    template <class T>
    std::unique_ptr<SceneObject> ResultTemplate() {
        auto [root, screen] = Root<T>();
        screen->_levelText = Label(*root, "Level", {0, 700});
        screen->_moneyText = Label(*root, "Money", {0, 850});
        // The discarded branch is not instantiated for other types, so FailScreen needs no
        // _rewardText member.
        if constexpr (std::is_same_v<T, S::WinScreen>)
            screen->_rewardText = Label(*root, "Reward", {0, 200});
        Handle<ui::Button> button = ButtonAt(*root, "Continue", {0, -500});
        screen->_continueBtn = button;
        // This group sits on the button's own object, apart from the one on the root, so the
        // button can fade in without changing the rest of the screen.
        screen->_continueBtnCanvasGroup =
            Handle<ui::CanvasGroup>(&button.Get()->GetObject().AddComponent<ui::CanvasGroup>());
        return std::move(root);
    }
    std::unique_ptr<SceneObject> GameTemplate() {
        auto [root, screen] = Root<S::GameScreen>();
        screen->_levelText = Label(*root, "Level", {0, 800});
        SceneObject& hint = Child(*root, "Tutorial", {0, -400}, {1080, 400});
        screen->_tutorialFinger = Handle<ui::RectTransform>(ui::RectOf(hint));
        // The finger is a child of the hint, so hiding the hint hides it as well. Its authored x
        // of 0 is the rest position the finger test compares with.
        screen->_finger = Handle<ui::RectTransform>(ui::RectOf(Child(hint, "Finger", {0, 0}, {150, 150})));
        // The safe area test depends on both numbers of this position: x stays 40, and y is either
        // kept at 700 or set to 0.
        screen->_progressbarRect =
            Handle<ui::RectTransform>(ui::RectOf(Child(*root, "Bar", {40, 700}, {900, 60})));
        return std::move(root);
    }
    std::unique_ptr<SceneObject> DevPanelTemplate() {
        auto [root, panel] = Root<S::DevPanel>();
        panel->closeButton = ButtonAt(*root, "Close", {0, 700});
        panel->previousLevelButton = ButtonAt(*root, "Previous", {-350, 400});
        panel->nextLevelButton = ButtonAt(*root, "Next", {350, 400});
        panel->addMoneyButton = ButtonAt(*root, "Money", {0, 100});
        panel->resetButton = ButtonAt(*root, "Reset", {0, -200});
        panel->qualityButton = ButtonAt(*root, "Quality", {0, -500});
        panel->qualityText = Label(*root, "QualityText", {0, -700});
        return std::move(root);
    }
    std::unique_ptr<SceneObject> RateUsTemplate() {
        auto [root, dialog] = Root<S::RateUsScreen>();
        dialog->backButton = ButtonAt(*root, "Back", {-200, -300});
        dialog->rateUsButton = ButtonAt(*root, "Rate", {200, -300});
        // The rate button test expects exactly this string to reach the link opener.
        dialog->_storePageLink = "https://example.invalid/wobblecrash";
        return std::move(root);
    }

    // --- acting -----------------------------------------------------------------------------------------
    template <class T>
    T* ShowScreen() {
        // Shows T as a full screen and runs two frames before handing it back. Those frames count
        // towards any delay the screen has started, and the result can be null, so callers assert
        // on it.
        auto* screen = manager->Show<T>(Orvel::Gui::DisplayMode::Screen);
        rt.Step(2);
        return screen;
    }
    // A press and a release at the centre of the button's rectangle, a frame apart.
    void Click(const Handle<ui::Button>& button) {
        // A failed ASSERT returns from Click alone; the test goes on and fails at its next check.
        ASSERT_NE(button.Get(), nullptr);
        // The point is taken once, before the press, so the release lands on the same spot even if
        // the button moves in the frame between.
        const Vec2 at = ui::RectOf(button.Get()->GetObject())->WorldRect().Center();
        rt.InjectPointer({PointerPhase::Down, 0, at, {}});
        rt.Step();
        rt.InjectPointer({PointerPhase::Up, 0, at, {}});
        rt.Step();
    }
    static std::string TextOf(const Handle<ui::Text>& label) {
        // An unset label gives a marker text, so a comparison fails with a readable message
        // instead of dereferencing null.
        return label.Get() ? label.Get()->GetText() : "<none>";
    }
};

}  // namespace screenstest
