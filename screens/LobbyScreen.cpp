/*
 * Connects the lobby's widgets to the managers' shared state each time the screen is initialised.
 * Init awaits the managers, then subscribes texts and tints to the observable values and binds the
 * buttons. A toggle click only writes its setting; the icon is repainted by the subscription to
 * that setting, so button and stored value stay in step. Subscriptions go into the lifetime bag
 * and click handlers into the button bag. The handlers use the manager pointers unchecked, so
 * binding has to come after the awaits.
 */
#include "screens/LobbyScreen.h"

#include <string>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "engine/ui/Image.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"
#include "managers/CRateUs.h"
#include "managers/MData.h"
#include "managers/MGame.h"
#include "managers/MSound.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "screens/ButtonFeedback.h"
#include "screens/LevelLabel.h"
#include "screens/SkinsScreen.h"

namespace Orvel::HyperCasualTemplate::Screens {

using Tarnwick::Common::Modules::Vibrations::CVibrationsManager;

rx::Task<> LobbyScreen::Init() {
    co_await GuiController::Init();
    _data = co_await AwaitContract<Managers::CData>(App::Common());
    _game = co_await AwaitContract<Managers::CGame>(App::Common());
    _sound = co_await AwaitContract<Managers::CSound>(App::Common());
    // The vibrations manager is registered with the modules container, the other four with the
    // app's common one.
    _vibro = co_await AwaitContract<CVibrationsManager>(Tarnwick::Common::Modules::Modules::All());
    _rateUs = co_await AwaitContract<Managers::CRateUs>(App::Common());
    if (!IsActiveAndEnabled())
        co_return;  // closed while waiting: its bags are already cleared

    // CurrentLevelNumber counts from zero: 0 is shown as "LEVEL 1".
    SetText(_levelText, LevelLabel(_data->CurrentLevelNumber.Value()));
    LifetimeDisposables().Add(
        _data->SoundEnabled.Subscribe([this](bool on) { Tint(soundButton.Get(), on); }));
    LifetimeDisposables().Add(
        _vibro->VibrationsEnabled.Subscribe([this](bool on) { Tint(vibrationButton.Get(), on); }));
    LifetimeDisposables().Add(
        _data->AnalyticsEnabled.Subscribe([this](bool on) { Tint(analyticsButton.Get(), on); }));
    // The flag is set only once a GUI manager was found and given the message; without one it
    // stays unset and the next showing tries again.
    if (!_data->AnalyticsNoticeShown.Value()) {
        auto gui = Tarnwick::Common::Modules::Modules::All().Resolve<Orvel::Gui::CGUI>();
        if (Orvel::Gui::IGuiManager* manager = gui ? gui->GuiManager.Value().Get() : nullptr) {
            manager->ShowMessage(kAnalyticsNotice);
            _data->AnalyticsNoticeShown.Set(true);
        }
    }

    // Take(1) ends the subscription after the first click, so a double click cannot start play
    // twice. That is why this button does not go through BindEveryClick.
    if (auto* play = _playBtn.Get()) {
        ButtonBindings().Add(play->OnClick().Take(1).Subscribe([this](rx::Unit) {
            _game->StartGameplay.Execute();
            ButtonFeedback(*_vibro, *_sound);
        }));
    }
    BindEveryClick(settingsButton.Get(), [this] {
        if (auto* menu = settingsMenu.Get())
            menu->SetActive(!menu->ActiveInHierarchy());
    });
    BindEveryClick(soundButton.Get(), [this] { _data->SoundEnabled.Set(!_data->SoundEnabled.Value()); });
    BindEveryClick(vibrationButton.Get(),
                   [this] { _vibro->VibrationsEnabled.Set(!_vibro->VibrationsEnabled.Value()); });
    BindEveryClick(analyticsButton.Get(),
                   [this] { _data->AnalyticsEnabled.Set(!_data->AnalyticsEnabled.Value()); });
    BindEveryClick(rateUsButton.Get(), [this] { _rateUs->RateUs.Execute(); });
    // The GUI manager is resolved at the click, not at binding. If there is none, no screen opens,
    // but the pulse and the sound still follow.
    BindEveryClick(skinsButton.Get(), [] {
        auto gui = Tarnwick::Common::Modules::Modules::All().Resolve<Orvel::Gui::CGUI>();
        if (Orvel::Gui::IGuiManager* manager = gui ? gui->GuiManager.Value().Get() : nullptr)
            manager->TryGetOrCreate<SkinsScreen>(Orvel::Gui::DisplayMode::DialogHideScreen);
    });

    if (auto* dev = devButton.Get())
        dev->GetObject().SetActive(false);
    LifetimeDisposables().Add(
        _data->Money.Subscribe([this](int money) { _moneyCounter.Show(*this, _moneyText, money); }));
    // Stops a count still running when the bag is cleared, so it does not go on writing to the
    // text of a closed screen.
    LifetimeDisposables().Add(rx::Disposable::FromAction([this] { _moneyCounter.Kill(_moneyText); }));
}

// Runs the action on each click until the button bag is cleared, followed by the shared feedback.
// A missing button is skipped, so a template may leave one out.
void LobbyScreen::BindEveryClick(engine::ui::Button* button, std::function<void()> action) {
    if (!button)
        return;
    // The handler outlives this call, so it takes ownership of the action instead of referring to
    // the parameter.
    ButtonBindings().Add(button->OnClick().Subscribe([this, action = std::move(action)](rx::Unit) {
        action();
        ButtonFeedback(*_vibro, *_sound);
    }));
}

// Looks for the image on the button's own object; a missing button or image is left alone.
void LobbyScreen::Tint(engine::ui::Button* button, bool on) const {
    if (!button)
        return;
    if (auto* image = button->GetComponent<engine::ui::Image>())
        image->SetColor(on ? enabledIconColor : disabledIconColor);
}

// The strings are the names by which authored content reaches the members, so changing one cuts
// existing content off from its field.
void LobbyScreen::DescribeFields(engine::FieldTable<LobbyScreen>& f) {
    f.Base<GuiController>()
        .Field("_levelText", &LobbyScreen::_levelText)
        .Field("_moneyText", &LobbyScreen::_moneyText)
        .Field("_playBtn", &LobbyScreen::_playBtn)
        .Field("_playBtnText", &LobbyScreen::_playBtnText)
        .Field("settingsButton", &LobbyScreen::settingsButton)
        .Field("settingsMenu", &LobbyScreen::settingsMenu)
        .Field("soundButton", &LobbyScreen::soundButton)
        .Field("vibrationButton", &LobbyScreen::vibrationButton)
        .Field("analyticsButton", &LobbyScreen::analyticsButton)
        .Field("rateUsButton", &LobbyScreen::rateUsButton)
        .Field("devButton", &LobbyScreen::devButton)
        .Field("skinsButton", &LobbyScreen::skinsButton)
        .Field("enabledIconColor", &LobbyScreen::enabledIconColor)
        .Field("disabledIconColor", &LobbyScreen::disabledIconColor);
}

}  // namespace Orvel::HyperCasualTemplate::Screens
