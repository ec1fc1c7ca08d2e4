#include "screens/LobbyScreen.h"

#include <string>

#include "engine/ui/Image.h"
#include "managers/CRateUs.h"
#include "managers/MData.h"
#include "managers/MGame.h"
#include "managers/MSound.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "screens/ButtonFeedback.h"
#include "screens/Contracts.h"
#include "screens/LevelLabel.h"

namespace Orvel::HyperCasualTemplate::Screens {

using Tarnwick::Common::Modules::Vibrations::CVibrationsManager;

rx::Task<> LobbyScreen::Init() {
    co_await GuiController::Init();
    _data = co_await AwaitCommon<Managers::CData>();
    _game = co_await AwaitCommon<Managers::CGame>();
    _sound = co_await AwaitCommon<Managers::CSound>();
    _vibro = co_await AwaitModule<CVibrationsManager>();
    _rateUs = co_await AwaitCommon<Managers::CRateUs>();
    if (!IsActiveAndEnabled())
        co_return;  // closed while waiting: its bags are already cleared

    SetText(_levelText, LevelLabel(_data->CurrentLevelNumber.Value()));
    LifetimeDisposables().Add(
        _data->SoundEnabled.Subscribe([this](bool on) { Tint(soundButton.Get(), on); }));
    LifetimeDisposables().Add(
        _vibro->VibrationsEnabled.Subscribe([this](bool on) { Tint(vibrationButton.Get(), on); }));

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
    BindEveryClick(rateUsButton.Get(), [this] { _rateUs->RateUs.Execute(); });

    if (auto* dev = devButton.Get())
        dev->GetObject().SetActive(false);
    LifetimeDisposables().Add(
        _data->Money.Subscribe([this](int money) { _moneyCounter.Show(*this, _moneyText, money); }));
    LifetimeDisposables().Add(rx::Disposable::FromAction([this] { _moneyCounter.Kill(_moneyText); }));
}

void LobbyScreen::BindEveryClick(engine::ui::Button* button, std::function<void()> action) {
    if (!button)
        return;
    ButtonBindings().Add(button->OnClick().Subscribe([this, action = std::move(action)](rx::Unit) {
        action();
        ButtonFeedback(*_vibro, *_sound);
    }));
}

void LobbyScreen::Tint(engine::ui::Button* button, bool on) const {
    if (!button)
        return;
    if (auto* image = button->GetComponent<engine::ui::Image>())
        image->SetColor(on ? enabledIconColor : disabledIconColor);
}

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
        .Field("rateUsButton", &LobbyScreen::rateUsButton)
        .Field("devButton", &LobbyScreen::devButton)
        .Field("enabledIconColor", &LobbyScreen::enabledIconColor)
        .Field("disabledIconColor", &LobbyScreen::disabledIconColor);
}

}  // namespace Orvel::HyperCasualTemplate::Screens
