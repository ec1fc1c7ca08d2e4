#pragma once
// The concrete base of the game's GUIs: open and close animations of five kinds, sorting orders for
// dialogs, two subscription bags and the enable-time Init protocol. A subclass overrides Init (an awaitable
// set-up: wait for contracts, subscribe into LifetimeDisposables, bind buttons into ButtonBindings) and
// closes itself with Close(); both bags are cleared when the GUI is disabled or disposed.
//
// Init belongs to one enabling: disabling the controller cancels an Init that is still waiting, so it never
// resumes after its bags were cleared (the next enabling starts a fresh one).
//
// First-enable rule: Init runs at every enabling except the very first one of the instance's life. An
// instance the GUI pool created ahead of time (preloaded, parked inactive) runs Init at each show; an
// instance that a show itself creates skips Init at that show. So every GUI template is preloaded.
//
// Animations (AnimateOpen / AnimateClose; "opened" sets the opened flag and calls OnOpen, "closed" calls
// OnClose):
//   None            at once
//   Animator        fires the animator trigger "open" / "close" at the given speed and waits the longest
//                   matching clip length (a close while the open animation still runs closes at once)
//   GentleAnimation clip 0 opens, clip 1 closes (a warning and no animation without one)
//   CrossFade       canvas-group alpha 0 -> 1 / 1 -> 0 at _crossFadeSpeed alpha units per second
//   PopupTweener    pops the elements in on open (a warning without a tweener); closes like CrossFade
// A cross-fade open can be held back (DelayNextOpen): the GUI manager holds a new screen at alpha 0 until
// the screens it replaces have faded out (CloseTimeLeft), so two screens are never seen through each other.
// DisableAnimation() switches every animation off for the rest of the instance's life.
//
// A subclass with authored fields describes them with f.Base<GuiController>() first; one without any still
// declares DescribeFields(FieldTable<Self>& f) { f.Base<GuiController>(); }, or pool copies lose the
// inherited editor values (animation type, speeds).
//
// Main button: `mainButton` (authored, optional) is the button that Enter and Space (and a gamepad's A) press
// on this GUI (the lobby's play, the result screens' continue, a dialog's close); the GUI manager routes the
// keys to the topmost GUI that has one (GuiManager::OnMainButtonPressed).
//
// Sorting (dialogs only, unless forceNoAutoSorting): SortingOrder = the manager's highest sorting order + 2,
// and the own canvas overrides sorting with the static canvas's order + SortingOrder; the odd order below
// each dialog is left for the modal blocker.
#include <string>
#include <string_view>

#include "engine/content/ObjectReference.h"
#include "engine/ui/Button.h"
#include "gui/GentleAnimation.h"
#include "gui/GuiControllerBase.h"
#include "gui/GuiPopupTweener.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace Orvel::Gui {

class GuiManager;

class GuiController : public GuiControllerBase {
    ENGINE_TYPE(GuiController, GuiControllerBase)

public:
    enum class AnimationType : std::int32_t {
        None = 0,
        Animator = 1,
        GentleAnimation = 2,
        CrossFade = 3,
        PopupTweener = 4,
    };
    enum class GentleAnimationType : std::int32_t { Open = 0, Close = 1 };

    // --- authored ---------------------------------------------------------------------------------------
    AnimationType _animationType = AnimationType::CrossFade;
    engine::Handle<Orvel::Utils::GentleAnimation> _gentleAnimation;
    engine::Handle<GuiPopupTweener> _popupTweener;
    float _crossFadeSpeed = 4;
    float _openSpeed = 1;
    float _closeSpeed = 1;
    bool forceNoAutoSorting = false;
    engine::Handle<engine::ui::Button> mainButton;

    // --- engine handlers --------------------------------------------------------------------------------
    void OnEnabled() override;
    void OnDisabled() override;
    void Start() override;

    // --- GUI ----------------------------------------------------------------------------------------------
    void Setup(DisplayMode displayMode) override;
    void Dispose() override;
    void AnimateOpen() override;
    void AnimateClose() override;
    bool OnAndroidBackButton() override;
    // Presses mainButton when this GUI has one that can be pressed now (open, not closing, interactable);
    // false otherwise.
    bool PressMainButton();
    void Close() override;
    // Clears both bags, closes without animation and invokes the current OnClose.
    void CloseImmediate();
    void SetEnvironment(GuiManager* guiManager);
    GuiManager* Manager() const { return _guiManager.Get(); }
    void DisableAnimation() { _animationDisabled = true; }
    bool AnimationDisabled() const { return _animationDisabled; }
    // Puts the own canvas back at the static canvas's order + 2 (SortingOrder itself is kept).
    void ResetSortingOrder();
    // Sets every active animator's speed, fires the trigger `animationName` when `activateAnimation` on
    // those whose controller has a clip of that name, and returns the longest such clip length / speed.
    float GetAnimationTime(std::string_view animationName, float speed, bool activateAnimation);

    int SortingOrder() const { return _sortingOrder; }
    bool IsModal = false;
    bool IsDialogOpened() const { return _isDialogOpened; }
    bool IsClosing() const { return _closing; }
    // Seconds until the running animated close ends: a cross-fade's (or popup's) alpha at _crossFadeSpeed;
    // 0 when not closing, or for a close whose length is not known here (animator, gentle animation).
    float CloseTimeLeft();
    // The next open's cross-fade starts this many seconds late; the GUI stays transparent until then.
    void DelayNextOpen(float seconds) { _openDelay = seconds; }

    static void DescribeFields(engine::FieldTable<GuiController>& f);

protected:
    // The subclass's set-up; runs at every enabling but the first and is cancelled by the disable that ends
    // that enabling. Failures are reported as unhandled failures of this task; the controller stays enabled.
    virtual rx::Task<> Init() { co_return; }
    rx::SubscriptionBag& LifetimeDisposables() { return _lifetimeDisposables; }
    rx::SubscriptionBag& ButtonBindings() { return _buttonBindings; }
    void Animate(std::string animationName, float speed, std::function<void()> done);
    void StopCurrentAnimationRoutine();
    // Plays the gentle animation's open or close clip, then `done` (at once, with a warning, without one).
    void PlayGentle(GentleAnimationType clip, void (GuiController::*done)());

private:
    void Opened();
    void Closed() { RunAction(OnClose); }
    void StartCrossFade(float from, float to, float delay, std::function<void()> done);
    engine::Routine AnimateRoutine(std::string animationName, float speed, std::function<void()> done);

    engine::Handle<GuiManager> _guiManager;
    bool _isDialogOpened = false;
    bool _closing = false;
    bool _animationDisabled = false;
    float _openDelay = 0;
    int _sortingOrder = 0;
    rx::SubscriptionBag _lifetimeDisposables;
    rx::SubscriptionBag _buttonBindings;
    bool firstEnable = true;
    engine::RoutineHandle currentAnimationRoutine;
    // Cancels the Init of the current enabling when the controller is disabled.
    rx::CancellationSource _initCancellation;
};

}  // namespace Orvel::Gui

WC_ENUM_NAMES(Orvel::Gui::GuiController::AnimationType,
              {Orvel::Gui::GuiController::AnimationType::None, "None"},
              {Orvel::Gui::GuiController::AnimationType::Animator, "Animator"},
              {Orvel::Gui::GuiController::AnimationType::GentleAnimation, "GentleAnimation"},
              {Orvel::Gui::GuiController::AnimationType::CrossFade, "CrossFade"},
              {Orvel::Gui::GuiController::AnimationType::PopupTweener, "PopupTweener"});
