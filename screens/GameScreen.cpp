/*
 * Runs the in-game screen: the level label, the damage progress bar and the tutorial finger.
 * GameScreen::Init waits for its contracts, fills in the label and starts the bar's own Init
 * without waiting for it. The bar then follows the level's enemy damage, with one animation
 * routine at a time. The tutorial part is set up only for levels that ask for it, and disabling
 * the screen stops the finger and puts it back.
 */
#include "screens/GameScreen.h"

#include <algorithm>
#include <string>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Pools.h"
#include "input/CInput.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MGame.h"
#include "screens/LevelLabel.h"

namespace Orvel::HyperCasualTemplate::Screens {

using Tarnwick::Common::Modules::Input::CInput;

rx::Task<> ProgressBar::Init() {
    _game = co_await AwaitContract<Managers::CGame>(App::Common());
    _data = co_await AwaitContract<Managers::CData>(App::Common());
    // Not IsActiveAndEnabled(): the game screen starts this from its own enable step, which runs before the
    // bar's (parents' components are enabled first), so the bar is active but not yet through its own.
    if (!Enabled() || !GetObject().ActiveInHierarchy())
        co_return;
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));
    auto* fill = valueRect.Get();
    // The full width is the parent's width at this moment; a later change of the parent's size is
    // not followed.
    auto* parent = fill ? dynamic_cast<engine::ui::RectTransform*>(fill->Parent()) : nullptr;
    maxWidth = parent ? parent->Size().x : 0;
    auto* level = _game->Level();
    dtw = level ? static_cast<float>(level->damageToWin) : 0;
    SetWidth(0);
    // Drops the subscription of an earlier Init, so damage is not handled twice when the bar is
    // started again.
    _lifetimeDisposables.Clear();
    if (!level)
        co_return;
    // Skip(1) drops the first value delivered, so the bar stays at the zero width set above until
    // the next one.
    _lifetimeDisposables.Add(level->EnemyDamage.Skip(1).Subscribe([this](int damage) {
        // The running animation is stopped first; otherwise two routines would write the width in
        // the same frames.
        StopRoutine(_progress);
        _progress = StartRoutine(ProgressCoroutine(static_cast<float>(damage)));
    }));
}

engine::Routine ProgressBar::ProgressCoroutine(float value) {
    auto* fill = valueRect.Get();
    // A zero damage goal leaves here, before the division below.
    if (!fill || dtw <= 0)
        co_return;
    // With maxWidth 200 and dtw 120, a damage of 30 gives 50; damage beyond the goal stays at 200.
    const float target = std::clamp(value * maxWidth / dtw, 0.f, maxWidth);
    float elapsed = 0;
    while (elapsed < kAnimationTime) {
        elapsed += static_cast<float>(GetRuntime().Time().DeltaTime());
        const float t = std::min(1.0f, elapsed / kAnimationTime);
        // The width is read again each frame, so the bar runs ahead of a linear move: from 0 to 50
        // it reaches 12.5 at t = 0.25 and 31.25 at t = 0.5.
        const float present = fill->SizeDelta().x;
        SetWidth(present + (target - present) * t);
        co_await engine::NextFrame{};
    }
    SetWidth(target);
}

void ProgressBar::SetWidth(float width) {
    if (auto* fill = valueRect.Get())
        fill->SetSizeDelta({width, fill->SizeDelta().y});
}

void ProgressBar::OnDisabled() {
    _lifetimeDisposables.Clear();
}

void ProgressBar::OnDestroyed() {
    _lifetimeDisposables.Clear();
}

void ProgressBar::DescribeFields(engine::FieldTable<ProgressBar>& f) {
    f.Field("valueRect", &ProgressBar::valueRect)
        .Field("emojiParticles", &ProgressBar::emojiParticles)
        .Field("emojiParent", &ProgressBar::emojiParent);
}

rx::Task<> GameScreen::Init() {
    co_await GuiController::Init();
    _game = co_await AwaitContract<Managers::CGame>(App::Common());
    _data = co_await AwaitContract<Managers::CData>(App::Common());
    _config = co_await AwaitContract<Managers::CConfig>(App::Common());
    _input = co_await AwaitContract<CInput>(Tarnwick::Common::Modules::Modules::All());
    if (!IsActiveAndEnabled())
        co_return;

    // Level number 0 is shown as 1. Widening before the addition keeps the largest int from
    // overflowing.
    SetText(_levelText, std::to_string(static_cast<std::int64_t>(_data->CurrentLevelNumber.Value()) + 1));
    const engine::ScreenSettings& screen = GetRuntime().Screen();
    // When the safe area is shorter than the screen, the bar's anchored y becomes 0 and its x is
    // kept.
    if (auto* bar = _progressbarRect.Get(); bar && screen.safeArea.height < static_cast<float>(screen.height))
        bar->SetAnchoredPosition({bar->AnchoredPosition().x, 0});
    if (auto* bar = _progressBar.Get())
        bar->Init().BindTo(bar->Lifetime()).Forget("ProgressBar.Init");

    // Puts the finger back before its start is recorded below, so a repeated Init does not take a
    // mid-swing position as the start.
    StopFinger();
    const auto* level = _game->Level();
    if (!level || !level->showTutorial)
        co_return;
    if (auto* finger = _finger.Get()) {
        _fingerStartX = finger->LocalPosition().x;
        _fingerTween = engine::Tween::LocalMoveX(*finger, kFingerTravel, kFingerLegTime)
                           .SetLoops(engine::Tween::kEndless, engine::LoopType::Yoyo);
    }
    const int tapsToHide = _config->Core().tutorialTapCount;
    // With a tutorialTapCount of 3, the third tap hides the hint.
    LifetimeDisposables().Add(_input->OnTap.Subscribe([this, tapsToHide](rx::Unit) {
        ++_tapCount;
        if (_tapCount >= tapsToHide)
            if (auto* hint = _tutorialFinger.Get())
                hint->GetObject().SetActive(false);
    }));
    // A player on the keyboard or a gamepad never taps: their first platform move has shown they know how.
    LifetimeDisposables().Add(_input->MoveAxis.Subscribe([this](float axis) {
        if (axis != 0)
            if (auto* hint = _tutorialFinger.Get())
                hint->GetObject().SetActive(false);
    }));
}

void GameScreen::OnDisabled() {
    StopFinger();
    GuiController::OnDisabled();
}

void GameScreen::StopFinger() {
    _fingerTween.Kill();
    auto* finger = _finger.Get();
    // Without a recorded start there is nothing to restore, as on the first Init.
    if (!finger || !_fingerStartX)
        return;
    // Only x is put back, since the tween moves the finger along x alone.
    engine::Vec3 at = finger->LocalPosition();
    at.x = *_fingerStartX;
    finger->SetLocalPosition(at);
}

void GameScreen::DescribeFields(engine::FieldTable<GameScreen>& f) {
    f.Base<GuiController>()
        .Field("_levelText", &GameScreen::_levelText)
        .Field("_tutorialFinger", &GameScreen::_tutorialFinger)
        .Field("_finger", &GameScreen::_finger)
        .Field("_progressBar", &GameScreen::_progressBar)
        .Field("_progressbarRect", &GameScreen::_progressbarRect);
}

}  // namespace Orvel::HyperCasualTemplate::Screens
