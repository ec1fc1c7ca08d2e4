#pragma once
// The one scene component that owns every screen, dialog and persistent overlay. Callers ask for a GUI by
// type and DisplayMode; it spawns the GUI from the "GuiPool" pool, places it under the static canvas, keeps
// it on an ordered stack (bottom first), hides, closes or re-shows the other entries as the mode requires,
// keeps the modal blocker directly behind the frontmost dialog, routes the back button from the top down and
// fades the cover on request. Others reach it through CGUI (published into Modules::All()) and IGuiManager.
//
// Orders of events. One Show<T>: the log line "Show GUI: {0} with mode {1}"; hiding (DialogHideScreen) or
// closing (Screen) the screens; the controller's enabling by the pool and AnimateOpen; SetEnvironment and
// Setup; hiding earlier dialogs (DialogAddFront, DialogCloseOthers, DialogHideScreen); TopChanged (not for a
// Screen placed below a Persistent entry); the blocker update; closing the other dialogs
// (DialogCloseOthers); the caller's init; the sorting reset and second blocker update (DialogCloseOthers);
// the history entry; OnGuiStackChanged(controller, true).
// One animated Close: the log line "Close GUI: {0}"; removal from the stack (so queries during the close
// animation no longer see it); the close animation; Dispose; despawn; re-showing a hidden dialog;
// TopChanged; blocker update or removal; re-showing a hidden screen; OnGuiStackChanged(controller, false).
//
// Decisions:
// - A show whose type the pool does not hold logs the factory's error and returns null; the stack stays as
//   it was, apart from the screens already hidden or closed by the show's first step.
// - A screen shown in Screen mode that cross-fades in waits, transparent, until the screens it closes have
//   faded out (their close keeps its own length), so no two screens are ever seen through each other.
// - The fade tweens the cover's alpha linearly on unscaled time; a new fade stops the running one without
//   completing it.
// - A GuiManager that is disabled and enabled again keeps its factory, listener subscription and contract
//   registration from the first enabling; only the fade command subscriptions are renewed.
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CallbackList.h"
#include "engine/content/ObjectReference.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "gui/BackButtonListener.h"
#include "gui/CGUI.h"
#include "gui/GuiFactory.h"
#include "gui/IGuiManager.h"
#include "gui/canvases/StaticCanvas.h"
#include "reactive/Disposable.h"
#include "reactive/SubscriptionBag.h"

namespace Orvel::Gui {

// One stack entry.
struct DisplayVO {
    engine::Handle<GuiControllerBase> Controller;
    DisplayMode Mode = DisplayMode::Persistent;
};

class GuiManager : public engine::Component, public IGuiManager {
    ENGINE_TYPE(GuiManager, engine::Component, IGuiManager)

public:
    static constexpr std::size_t kHistorySize = 10;

    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<Canvases::StaticCanvas> _staticCanvas;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    using IGuiManager::Close;
    using IGuiManager::Show;
    using IGuiManager::TryGet;

    // --- IGuiManager --------------------------------------------------------------------------------------
    Orvel::Common::CallbackList<>& OnBackButton() override;
    Orvel::Common::CallbackList<GuiControllerBase*>& TopChanged() override { return _topChanged; }
    Orvel::Common::CallbackList<GuiControllerBase*, bool>& OnGuiStackChanged() override {
        return _onGuiStackChanged;
    }
    void OnAndroidBackButtonPressed() override;
    // Enter or Space (a gamepad's A arrives as Enter) went down: presses the main button of the topmost GUI
    // that has one (GuiController::PressMainButton). A dialog without one that takes touches takes the press
    // too (nothing under it is pressed); other GUIs without one (the HUD, a screen message that lets touches
    // through) let it through.
    void OnMainButtonPressed();
    void DisableBackButtonProcessing(bool value, int priority) override;
    void DisableBackButtonProcessing(bool disable) override;
    std::string LastOpenedGui() const override;
    const std::vector<std::string>* OpenedGui() const override { return _openedGui ? &*_openedGui : nullptr; }
    std::vector<GuiControllerBase*> StackControllers() const override;
    GuiControllerBase* TryGet(const engine::TypeInfo& typeToGet) const override;
    GuiControllerBase* GetStackLast() const override;
    GuiControllerBase* GetStackLast(DisplayMode mode) const override;
    std::vector<GuiControllerBase*> GetStack(DisplayMode mode) const override;
    bool HasOpenWindows() const override;
    bool ModalWindowOpened() const override;
    int GetCurrentMaxSortingOrder() const override;
    GuiControllerBase* Show(const engine::TypeInfo& guiType, DisplayMode mode) override;
    GuiControllerBase* ShowFull(const engine::TypeInfo& guiType, DisplayMode mode,
                                const ControllerInit& initMethod) override;
    void PollUntil(std::function<bool()> tryOnce) override;
    void ShowAlert(const std::string& message) override;
    void ShowWarning(const std::string& message, float delay) override;
    void ShowMessage(const std::string& message) override;
    void ShowConnection(bool connecting, const std::string& message) override;
    void Close(GuiControllerBase* controller, bool animate) override;
    void CloseAllOf(const engine::TypeInfo& type) override;
    void CloseAll() override;
    void CloseAll(const Predicate& predicate) override;
    void ImmediatelyCloseAllExcept(std::span<const engine::TypeInfo* const> except) override;
    void CloseAllExcept(std::span<const engine::TypeInfo* const> except) override;
    void CloseAllDialogs() override;
    void Dispose() override;

    // --- for tests and diagnostics ------------------------------------------------------------------------
    const std::list<DisplayVO>& Stack() const { return _guiStack; }
    engine::SceneObject* ModalObject() const { return _modal.Get(); }
    engine::SceneObject* Root() const { return _root.Get(); }
    std::shared_ptr<CGUI> Contract() const { return _contract; }
    BackButtonListener* Listener() const { return _backButtonListener.Get(); }
    int BackButtonPriority() const { return _priorityOfDisableBackButtonProcessing; }
    bool IsFading() const { return _fadeTweener.IsPlaying(); }

    static void DescribeFields(engine::FieldTable<GuiManager>& f);

protected:
    virtual void SetEnvironment(GuiControllerBase& controller);
    virtual void InitModal(GuiControllerBase* dialog);
    virtual void UpdateModal();
    virtual void OnAndroidBackButtonPressedAndNobodyCares() {}

private:
    void StartUp();
    void InitController(engine::SceneObject& object, GuiControllerBase& controller, DisplayMode mode);
    void ResetLayout(engine::SceneObject& object) const;
    void RaiseTopChanged();
    void Despawn(GuiControllerBase& controller);
    void CloseBookkeeping(GuiControllerBase& controller, DisplayMode closedMode);
    // Starts the animated close of `controller` that only despawns it when the animation ends.
    void CloseWithoutBookkeeping(GuiControllerBase& controller);
    void RemoveModal();
    // Fades the static canvas's fade group from its current alpha to `targetAlpha` (1 in, 0 out).
    void Fade(const FadeRequest& request, float targetAlpha);
    std::vector<DisplayVO> Snapshot() const { return {_guiStack.begin(), _guiStack.end()}; }

    engine::Handle<engine::SceneObject> _root;
    std::unique_ptr<GuiFactory> _factory;
    std::list<DisplayVO> _guiStack;
    engine::Handle<engine::SceneObject> _modal;
    engine::Handle<BackButtonListener> _backButtonListener;
    Orvel::Common::CallbackList<>::Id _backButtonSubscription = 0;
    engine::Tween _fadeTweener;
    engine::Handle<engine::ObjectPool> _spawnPool;
    Orvel::Common::CallbackList<GuiControllerBase*> _topChanged;
    Orvel::Common::CallbackList<GuiControllerBase*, bool> _onGuiStackChanged;
    rx::SubscriptionBag _lifetimeDisposables;
    std::shared_ptr<CGUI> _contract;
    rx::Disposable _registration;
    bool _registered = false;
    std::optional<std::vector<std::string>> _openedGui;
    int _priorityOfDisableBackButtonProcessing = 0;
};

}  // namespace Orvel::Gui
