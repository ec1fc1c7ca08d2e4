/*
 * Presents the outcome of a level and passes control back to the game through one delayed button.
 * Each derived Init awaits the managers, checks that the screen is still active and calls
 * ShowCommon with the action for the continue button: loading the next level after a win,
 * restarting after a loss. The manager pointers belong to the base class but are filled by the
 * derived Init, so that order must be kept. Tweens started here are killed through the lifetime
 * bag.
 */
#include "screens/ResultScreen.h"

#include <algorithm>
#include <string>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "core/SaturatingSum.h"
#include "engine/core/WeakCallback.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MGame.h"
#include "managers/MSound.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "screens/ButtonFeedback.h"
#include "screens/LevelLabel.h"

namespace Orvel::HyperCasualTemplate::Screens {

using Tarnwick::Common::Modules::Vibrations::CVibrationsManager;

// Uses _data at once and _config for the button's delay, while _vibro and _sound are needed at the
// click.
void ResultScreen::ShowCommon(std::function<void()> onContinue) {
    SetText(_levelText, LevelLabel(_data->CurrentLevelNumber.Value()));
    LifetimeDisposables().Add(
        _data->Money.Subscribe([this](int money) { SetText(_moneyText, std::to_string(money)); }));
    HoldBackContinue(std::move(onContinue));
}

// Hides and disables the button, then lets the end of a fade enable it. The click handler is bound
// only at that moment, so no earlier click can reach onContinue.
void ResultScreen::HoldBackContinue(std::function<void()> onContinue) {
    auto* button = _continueBtn.Get();
    auto* group = _continueBtnCanvasGroup.Get();
    if (!button)
        return;
    button->SetEnabled(false);
    if (group)
        group->SetAlpha(0);
    // A fade left from an earlier showing would write to the same alpha as the new one.
    _continueFade.Kill();
    // Unscaled time keeps the fade running while game time is stopped. With a delay of 1 s the
    // button can be clicked after 1 + 0.3 = 1.3 s.
    _continueFade = engine::Tween::Value(GetRuntime(), 0.0f, 1.0f, kContinueFadeTime,
                                         engine::WeakCallback(group, &engine::ui::CanvasGroup::SetAlpha))
                        .SetDelay(_config->Core().continueButtonDelayTime)
                        .SetUnscaledTime()
                        .SetTarget(*this)
                        .OnComplete([this, onContinue = std::move(onContinue)] {
                            // Fetched again through the handle, as the button may have been
                            // destroyed during the delay.
                            auto* continueButton = _continueBtn.Get();
                            if (!continueButton || !IsActiveAndEnabled())
                                return;
                            continueButton->SetEnabled(true);
                            // Only the first click counts, so a double click cannot load or
                            // restart a level twice.
                            ButtonBindings().Add(
                                continueButton->OnClick().Take(1).Subscribe([this, onContinue](rx::Unit) {
                                    onContinue();
                                    ButtonFeedback(*_vibro, *_sound);
                                }));
                        });
    // A screen closed before the fade completes must not enable its button later.
    LifetimeDisposables().Add(rx::Disposable::FromAction([this] { _continueFade.Kill(); }));
}

void ResultScreen::DescribeFields(engine::FieldTable<ResultScreen>& f) {
    f.Base<GuiController>()
        .Field("_levelText", &ResultScreen::_levelText)
        .Field("_moneyText", &ResultScreen::_moneyText)
        .Field("_continueBtn", &ResultScreen::_continueBtn)
        .Field("_continueBtnCanvasGroup", &ResultScreen::_continueBtnCanvasGroup);
}

// For example, a bonus of 5 with rewards {10, 20, 30} and index 7 uses the last entry and gives
// 35; index -1 uses the first and gives 15.
int WinScreen::LevelReward(int bonusRewards, const std::vector<std::int32_t>& levelRewards,
                           int templateIndex) {
    // This return also protects the clamp below: with no rewards, last would be -1, and std::clamp
    // needs a lower bound that is not above the upper one.
    if (levelRewards.empty())
        return bonusRewards;
    const int last = static_cast<int>(levelRewards.size()) - 1;
    const int index = std::clamp(templateIndex, 0, last);
    // The sum stops at the limit of int, where a plain addition would overflow, which is undefined
    // for signed numbers.
    return Tarnwick::Common::Misc::Utils::SaturatingAdd(
        bonusRewards, levelRewards[static_cast<std::size_t>(index)], "[WinScreen] level reward");
}

rx::Task<> WinScreen::Init() {
    co_await GuiController::Init();
    _data = co_await AwaitContract<Managers::CData>(App::Common());
    _game = co_await AwaitContract<Managers::CGame>(App::Common());
    _config = co_await AwaitContract<Managers::CConfig>(App::Common());
    _vibro = co_await AwaitContract<CVibrationsManager>(Tarnwick::Common::Modules::Modules::All());
    _sound = co_await AwaitContract<Managers::CSound>(App::Common());
    if (!IsActiveAndEnabled())
        co_return;

    ShowCommon([this] { _game->LoadNextLevel.Execute(); });
    // With no current level the bonus counts as 0 and only the list entry is shown.
    const auto* level = _game->Level();
    const int bonus = level ? level->bonusRewards : 0;
    // The list is indexed with LvlNum, not with the CurrentLevelNumber shown in the level text.
    SetText(_rewardText,
            std::to_string(LevelReward(bonus, _config->Core().levelRewards, _game->LvlNum.Value())));
    _sound->PlaySound.Execute(Managers::SoundType::LevelComplete);
    Celebrate();
}

// Scales the reward text up and back; without that text there is nothing to animate.
void WinScreen::Celebrate() {
    engine::ui::Text* reward = _rewardText.Get();
    if (!reward)
        return;
    constexpr float kSwell = 1.25f, kBeat = 0.18f;
    // Yoyo counts each direction as one loop, so the number must be even for the text to end at
    // scale 1. The whole run takes 0.2 + 6 * 0.18 = 1.28 s.
    constexpr int kBeats = 6;  // three swells
    // Killed before the scale is reset, so an old tween cannot overwrite the starting size.
    _celebration.Kill();
    reward->GetTransform().SetLocalScale({1, 1, 1});
    _celebration = engine::Tween::Scale(reward->GetTransform(), kSwell, kBeat)
                       .SetEase(engine::Ease::OutQuad)
                       .SetLoops(kBeats, engine::LoopType::Yoyo)
                       .SetDelay(0.2f)
                       .SetUnscaledTime()
                       .SetTarget(*this);
    // Closing in mid-swell would otherwise leave the text enlarged for the next showing of this
    // instance.
    LifetimeDisposables().Add(rx::Disposable::FromAction([this] {
        _celebration.Kill();
        if (auto* text = _rewardText.Get())
            text->GetTransform().SetLocalScale({1, 1, 1});
    }));
}

void WinScreen::DescribeFields(engine::FieldTable<WinScreen>& f) {
    f.Base<ResultScreen>().Field("_rewardText", &WinScreen::_rewardText);
}

// _config and _vibro are not used in this body, but ShowCommon needs them for the button's delay
// and the click feedback.
rx::Task<> FailScreen::Init() {
    co_await GuiController::Init();
    _data = co_await AwaitContract<Managers::CData>(App::Common());
    _game = co_await AwaitContract<Managers::CGame>(App::Common());
    _config = co_await AwaitContract<Managers::CConfig>(App::Common());
    _sound = co_await AwaitContract<Managers::CSound>(App::Common());
    _vibro = co_await AwaitContract<CVibrationsManager>(Tarnwick::Common::Modules::Modules::All());
    if (!IsActiveAndEnabled())
        co_return;

    ShowCommon([this] { _game->RestartLevel.Execute(false); });
    // Played after the active check, so a screen closed while waiting stays silent.
    _sound->PlaySound.Execute(Managers::SoundType::LevelFailed);
}

}  // namespace Orvel::HyperCasualTemplate::Screens
