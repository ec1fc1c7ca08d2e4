#pragma once
// The in-level screen: the level number (plain, no prefix), the level's progress bar and, on levels with
// showTutorial, a finger that slides along x to 200 and back for ever until CoreConfig.tutorialTapCount
// taps have been seen; the tap counter lives as long as the instance (a pooled instance shown again keeps
// it, so a hint once hidden stays hidden). The finger's tween lives while the screen is active on a level
// that asks for the tutorial: disabling the screen stops it and puts the finger back at its authored x, and
// each Init starts from there (a reused instance on a level without the tutorial keeps a still finger).
// On a display with an inset safe area the bar moves to y = 0.
//
// ProgressBar: the fill's width shows the level's damage against its damageToWin. It starts empty and,
// decided here, follows the level's EnemyDamage (the damage its enemies took, each hit counted up to the
// health it took: LevelInfo.h), each change animated over 0.5 s, and never passes its full width. Not
// CGame.CurrentReward: that tally also counts hits on minions and hits inside a figure's damage delay, so it
// overran the bar. A level with damageToWin 0 keeps the bar empty.
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/ObjectReference.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/GuiController.h"
#include "reactive/SubscriptionBag.h"

namespace engine {
class ObjectPool;
}
namespace Tarnwick::Common::Modules::Input {
class CInput;
}
namespace Orvel::HyperCasualTemplate::Managers {
class CData;
class CGame;
class CConfig;
}  // namespace Orvel::HyperCasualTemplate::Managers

namespace Orvel::HyperCasualTemplate::Screens {

class ProgressBar : public engine::Component {
    ENGINE_TYPE(ProgressBar, engine::Component)

public:
    static constexpr float kAnimationTime = 0.5f;

    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::RectTransform> valueRect;
    std::vector<engine::Handle<engine::SceneObject>> emojiParticles;
    engine::Handle<engine::ui::RectTransform> emojiParent;

    float maxWidth = 0;
    float dtw = 0;

    rx::Task<> Init();
    // Animates the fill to `value` (damage measured against dtw) over 0.5 s.
    engine::Routine ProgressCoroutine(float value);
    void CheckWin(int) {}
    rx::SubscriptionBag& LifetimeDisposables() { return _lifetimeDisposables; }

    void OnDisabled() override;
    void OnDestroyed() override;

    static void DescribeFields(engine::FieldTable<ProgressBar>& f);

private:
    void SetWidth(float width);

    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CData> _data;
    rx::SubscriptionBag _lifetimeDisposables;
    engine::Handle<engine::ObjectPool> _spawnPool;
    engine::RoutineHandle _progress;
};

class GameScreen : public Orvel::Gui::GuiController {
    ENGINE_TYPE(GameScreen, Orvel::Gui::GuiController)

public:
    static constexpr float kFingerTravel = 200;
    static constexpr float kFingerLegTime = 0.5f;

    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::Text> _levelText;
    engine::Handle<engine::ui::RectTransform> _tutorialFinger;
    engine::Handle<engine::ui::RectTransform> _finger;
    engine::Handle<ProgressBar> _progressBar;
    engine::Handle<engine::ui::RectTransform> _progressbarRect;

    int TapCount() const { return _tapCount; }

    static void DescribeFields(engine::FieldTable<GameScreen>& f);

    void OnDisabled() override;

protected:
    rx::Task<> Init() override;

private:
    void StopFinger();

    std::shared_ptr<Tarnwick::Common::Modules::Input::CInput> _input;
    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CData> _data;
    std::shared_ptr<Managers::CConfig> _config;
    int _tapCount = 0;
    engine::Tween _fingerTween;
    std::optional<float> _fingerStartX;  // the finger's authored x, noted when its tween first starts
};

}  // namespace Orvel::HyperCasualTemplate::Screens
