#pragma once
// What the win and fail screens share: "LEVEL {n}" for the level just played, the money (still the old
// money: rewards are paid when the player continues), and a continue button that is held back: disabled
// with its canvas group at alpha 0, faded to 1 over 0.3 s of unscaled time after
// CoreConfig.continueButtonDelayTime, then enabled; its first click runs the screen's continue action,
// the button pulse and the click sound.
#include <memory>

#include "engine/content/ObjectReference.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gui/GuiController.h"

namespace Tarnwick::Common::Modules::Vibrations {
class CVibrationsManager;
}

namespace Orvel::HyperCasualTemplate::Managers {
class CData;
class CGame;
class CConfig;
class CSound;
}  // namespace Orvel::HyperCasualTemplate::Managers

namespace Orvel::HyperCasualTemplate::Screens {

class ResultScreen : public Orvel::Gui::GuiController {
    ENGINE_TYPE(ResultScreen, Orvel::Gui::GuiController)

public:
    static constexpr float kContinueFadeTime = 0.3f;

    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::Text> _levelText;
    engine::Handle<engine::ui::Text> _moneyText;
    engine::Handle<engine::ui::Button> _continueBtn;
    engine::Handle<engine::ui::CanvasGroup> _continueBtnCanvasGroup;

    static void DescribeFields(engine::FieldTable<ResultScreen>& f);

protected:
    // The level text, the money subscription and the held-back continue button; `onContinue` runs at
    // the first click. The contracts must have been awaited.
    void ShowCommon(std::function<void()> onContinue);

    std::shared_ptr<Managers::CData> _data;
    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CConfig> _config;
    std::shared_ptr<Managers::CSound> _sound;
    std::shared_ptr<Tarnwick::Common::Modules::Vibrations::CVibrationsManager> _vibro;

private:
    void HoldBackContinue(std::function<void()> onContinue);
    engine::Tween _continueFade;
};

class WinScreen : public ResultScreen {
    ENGINE_TYPE(WinScreen, ResultScreen)

public:
    engine::Handle<engine::ui::Text> _rewardText;

    // The level's bonus plus levelRewards[min(count - 1, template index)]; the bonus alone without rewards.
    static int LevelReward(int bonusRewards, const std::vector<std::int32_t>& levelRewards,
                           int templateIndex);

    static void DescribeFields(engine::FieldTable<WinScreen>& f);

protected:
    rx::Task<> Init() override;

private:
    // A small celebration: the announced reward swells a few times as the screen opens.
    void Celebrate();
    engine::Tween _celebration;
};

class FailScreen : public ResultScreen {
    ENGINE_TYPE(FailScreen, ResultScreen)

public:
    static void DescribeFields(engine::FieldTable<FailScreen>& f) { f.Base<ResultScreen>(); }

protected:
    rx::Task<> Init() override;
};

}  // namespace Orvel::HyperCasualTemplate::Screens
