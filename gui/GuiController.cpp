/*
 * Carries a GUI from enabling through opening to closing. Setup places its canvas in the sorting
 * order, AnimateOpen and AnimateClose choose an animation by _animationType, and their paths end
 * in Opened or Closed. Close and CloseImmediate only ask the manager to close the GUI, so
 * SetEnvironment has to come before them and before Setup. One handle, currentAnimationRoutine,
 * tracks the running fade or animator wait, and starting another animation stops it first.
 */
#include "gui/GuiController.h"

#include <utility>

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakCallback.h"
#include "engine/ui/GraphicRaycaster.h"
#include "gui/GuiManager.h"
#include "gui/canvases/StaticCanvas.h"

namespace Orvel::Gui {

namespace {

// Gives 0 when there is no static canvas, so the orders computed from it are then absolute.
int StaticCanvasSortingOrder(engine::Runtime& runtime) {
    auto* staticCanvas = Canvases::StaticCanvas::Instance(runtime);
    auto* canvas = staticCanvas ? staticCanvas->CanvasObject() : nullptr;
    return canvas ? canvas->SortingOrder() : 0;
}

}  // namespace

void GuiController::OnEnabled() {
    // While firstEnable is set, enabling only clears it; Init starts on a later enable.
    if (firstEnable) {
        firstEnable = false;
        return;
    }
    // OnDisabled cancels the previous source, so each Init needs a fresh one; a token already
    // cancelled would end it at the outset.
    _initCancellation = rx::CancellationSource{};
    Init().CancelWith(_initCancellation.Token()).BindTo(Lifetime()).Forget(GetType().Name() + ".Init");
}

void GuiController::OnDisabled() {
    // An Init still waiting (for a contract, a frame) must not resume into the bags cleared below.
    _initCancellation.Cancel();
    _lifetimeDisposables.Clear();
    _buttonBindings.Clear();
}

void GuiController::Start() {
    if (_closing || _gentleAnimation)
        return;
    auto* gentle = GetComponent<Orvel::Utils::GentleAnimation>();
    // An authored reference wins over this search. Otherwise the object itself is tried first,
    // then its direct children in order, and deeper descendants are not searched.
    for (std::size_t i = 0; !gentle && i < GetObject().ChildCount(); ++i)
        gentle = GetObject().Child(i).GetComponent<Orvel::Utils::GentleAnimation>();
    _gentleAnimation = engine::Handle<Orvel::Utils::GentleAnimation>(gentle);
}

void GuiController::Setup(DisplayMode displayMode) {
    GuiControllerBase::Setup(displayMode);
    auto* canvas = _canvas.Get();
    if (!canvas)
        return;
    _sortingOrder = canvas->SortingOrder();
    if (!forceNoAutoSorting) {
        auto* manager = _guiManager.Get();
        // _sortingOrder is relative to the static canvas, while the canvas receives the sum. With
        // a current maximum of 4 and a static canvas at 10, _sortingOrder becomes 6 and the canvas
        // gets 16.
        _sortingOrder = (manager ? manager->GetCurrentMaxSortingOrder() : 0) + 2;
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(StaticCanvasSortingOrder(GetRuntime()) + _sortingOrder);
    }
    if (!GetComponent<engine::ui::GraphicRaycaster>())
        GetObject().AddComponent<engine::ui::GraphicRaycaster>();
}

void GuiController::ResetSortingOrder() {
    // Uses the place Setup would give with a current maximum of 0: for a static canvas at 10, that
    // is 12.
    if (auto* canvas = _canvas.Get())
        canvas->SetSortingOrder(StaticCanvasSortingOrder(GetRuntime()) + 2);
}

void GuiController::Dispose() {
    _lifetimeDisposables.Clear();
    _buttonBindings.Clear();
    _isDialogOpened = false;
    _closing = false;
}

void GuiController::Opened() {
    _isDialogOpened = true;
    RunAction(OnOpen);
}

void GuiController::StartCrossFade(float from, float to, float delay, std::function<void()> done) {
    StopCurrentAnimationRoutine();
    // Applied before the delay, so an opening GUI stays invisible while it waits.
    CanvasGroup().SetAlpha(from);
    currentAnimationRoutine = CrossFadeAlpha(
        to, _crossFadeSpeed, delay, engine::WeakCallback(this, [done = std::move(done)](GuiController& self) {
            // Cleared before done runs, since done may start another animation whose handle must
            // not be wiped.
            self.currentAnimationRoutine = {};
            done();
        }));
}

float GuiController::CloseTimeLeft() {
    const bool fading =
        _animationType == AnimationType::CrossFade || _animationType == AnimationType::PopupTweener;
    if (!_closing || !fading || !currentAnimationRoutine || !IsRoutineRunning(currentAnimationRoutine) ||
        _crossFadeSpeed <= 0)
        return 0;
    // The speed is in alpha per second: at alpha 0.5 and speed 2, 0.25 s remain. Closes that are
    // not fades report 0, and the check above keeps a zero speed out of the division.
    return CanvasGroup().Alpha() / _crossFadeSpeed;
}

void GuiController::AnimateOpen() {
    // Taken and zeroed whatever the animation type, so a delay applies to one opening at most.
    // Only the cross fade uses it.
    const float delay = std::exchange(_openDelay, 0.f);
    if (_animationDisabled) {
        Opened();
        return;
    }
    switch (_animationType) {
        case AnimationType::None:
            Opened();
            return;
        case AnimationType::Animator:
            Animate("open", _openSpeed, [this] { Opened(); });
            return;
        case AnimationType::GentleAnimation:
            PlayGentle(GentleAnimationType::Open, &GuiController::Opened);
            return;
        case AnimationType::CrossFade:
            StartCrossFade(0, 1, delay, [this] { Opened(); });
            return;
        case AnimationType::PopupTweener:
            if (auto* tweener = _popupTweener.Get())
                tweener->StartOpenTween();
            else
                Orvel::Utils::OrvelLog::LogWarningFormat("No PopupFX for {0}", GetType().FullName());
            // Called right after the tween is started, without waiting for it to end.
            Opened();
            return;
    }
    // Reached only if _animationType holds a value without a case; the opening still completes.
    Opened();
}

void GuiController::PlayGentle(GentleAnimationType clip, void (GuiController::*done)()) {
    StopCurrentAnimationRoutine();
    auto* gentle = _gentleAnimation.Get();
    if (!gentle) {
        Orvel::Utils::OrvelLog::LogWarningFormat("No GentleAnimation for {0}", GetType().FullName());
        (this->*done)();
        return;
    }
    // A clip index that finds nothing leaves the old clip running in GentleAnimation. Stopping
    // first keeps that clip from finishing later and calling its own callback.
    gentle->Stop();
    // The enum value is the clip's index, so the clips must be arranged in the order of
    // GentleAnimationType.
    gentle->PlayClipByIndex(
        static_cast<int>(clip),
        engine::WeakCallback(this, [done](GuiController& self, const std::string&) { (self.*done)(); }));
}

void GuiController::AnimateClose() {
    // Set before any animation starts, because PressMainButton refuses presses and CloseTimeLeft
    // reports a time on the strength of it.
    _closing = true;
    if (_animationDisabled) {
        Closed();
        return;
    }
    switch (_animationType) {
        case AnimationType::None:
            Closed();
            return;
        case AnimationType::Animator:
            // Closing during a running animation, such as the opening, drops that routine together
            // with its callback and closes at once, with no close animation.
            if (currentAnimationRoutine && IsRoutineRunning(currentAnimationRoutine)) {
                StopCurrentAnimationRoutine();
                Closed();
                return;
            }
            Animate("close", _closeSpeed, [this] { Closed(); });
            return;
        case AnimationType::GentleAnimation:
            PlayGentle(GentleAnimationType::Close, &GuiController::Closed);
            return;
        case AnimationType::CrossFade:
        case AnimationType::PopupTweener:
            // The popup tweener is used only for opening; its close is a cross fade.
            StartCrossFade(1, 0, 0, [this] { Closed(); });
            return;
    }
    Closed();
}

bool GuiController::OnAndroidBackButton() {
    // Only the dialog modes react to the back button; false means nothing was closed.
    if (_displayMode == DisplayMode::Persistent || _displayMode == DisplayMode::Screen)
        return false;
    Close();
    return true;
}

bool GuiController::PressMainButton() {
    engine::ui::Button* button = mainButton.Get();
    if (!button || _closing || !IsActiveAndEnabled() || !button->IsInteractable())
        return false;
    button->Press();
    return true;
}

void GuiController::Close() {
    if (auto* manager = _guiManager.Get())
        manager->Close(this, true);
    else
        Orvel::Utils::OrvelLog::LogErrorFormat("[GuiController] {0} has no GUI manager to close it",
                                               GetType().FullName());
}

void GuiController::CloseImmediate() {
    // Emptied before the manager is called, so these bindings are gone while it closes the GUI.
    // OnClose runs below even without a manager.
    _lifetimeDisposables.Clear();
    _buttonBindings.Clear();
    if (auto* manager = _guiManager.Get())
        manager->Close(this, false);
    RunAction(OnClose);
}

void GuiController::SetEnvironment(GuiManager* guiManager) {
    _guiManager = engine::Handle<GuiManager>(guiManager);
}

void GuiController::StopCurrentAnimationRoutine() {
    if (currentAnimationRoutine)
        StopRoutine(currentAnimationRoutine);
    currentAnimationRoutine = {};
}

void GuiController::Animate(std::string animationName, float speed, std::function<void()> done) {
    StopCurrentAnimationRoutine();
    currentAnimationRoutine = StartRoutine(AnimateRoutine(std::move(animationName), speed, std::move(done)));
}

engine::Routine GuiController::AnimateRoutine(std::string animationName, float speed,
                                              std::function<void()> done) {
    // The end is timed from the computed duration instead of being reported by the animator.
    const float wait = GetAnimationTime(animationName, speed, true);
    co_await engine::WaitSeconds{wait};
    // Cleared first, so that a done which stops the current animation does not stop the routine it
    // is running in.
    currentAnimationRoutine = {};
    done();
}

void GuiController::DescribeFields(engine::FieldTable<GuiController>& f) {
    f.Base<GuiControllerBase>()
        .Field("_animationType", &GuiController::_animationType)
        .Field("_gentleAnimation", &GuiController::_gentleAnimation)
        .Field("_popupTweener", &GuiController::_popupTweener)
        .Field("_crossFadeSpeed", &GuiController::_crossFadeSpeed)
        .Field("_openSpeed", &GuiController::_openSpeed)
        .Field("_closeSpeed", &GuiController::_closeSpeed)
        .Field("forceNoAutoSorting", &GuiController::forceNoAutoSorting)
        .Field("mainButton", &GuiController::mainButton);
}

}  // namespace Orvel::Gui
