/*
 * Keeps the stack of shown GUIs, bottom first, and moves each GUI between the pool, the static
 * canvas and that stack. ShowFull wraps Show, which spawns a controller, starts its open animation
 * and hands it to InitController for layout, set-up and stacking. Close takes the entry off the
 * stack, lets the close animation run and finishes in OnClose with Despawn and CloseBookkeeping.
 * One modal blocker object is shared by the dialogs and is placed again whenever the front dialog
 * changes. Callbacks may change the stack at many points, so loops that call into controllers walk
 * a Snapshot. StartUp has to succeed before anything can be shown.
 */
#include "gui/GuiManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakCallback.h"
#include "engine/pool/Pools.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "gui/GuiController.h"
#include "gui/Modal.h"

namespace Orvel::Gui {

using Orvel::Utils::OrvelLog;

namespace {

// Waits a frame before each try, since PollUntil has already made the first one. The handle is
// tested before tryOnce, so the condition is not evaluated once the manager is gone.
engine::Routine PollRoutine(engine::Handle<GuiManager> self, std::function<bool()> tryOnce) {
    while (true) {
        co_await engine::NextFrame{};
        if (!self || tryOnce())
            co_return;
    }
}

bool SameController(const DisplayVO& entry, const GuiControllerBase* controller) {
    return entry.Controller.Get() == controller;
}

}  // namespace

// --- start-up
// -----------------------------------------------------------------------------------------------

void GuiManager::OnEnabled() {
    StartUp();
}

void GuiManager::StartUp() {
    _contract = CGUI::Get(this, std::string());
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "GuiPool"));
    if (!_spawnPool)
        throw std::runtime_error("[GuiManager] No named object pool \"GuiPool\": the GUI cannot start");
    if (!_staticCanvas)
        _staticCanvas =
            engine::Handle<Canvases::StaticCanvas>(Canvases::StaticCanvas::Instance(GetRuntime()));
    if (!_staticCanvas)
        throw std::runtime_error("[GuiManager] _staticCanvas is not set and there is no static canvas");
    _root = engine::Handle<engine::SceneObject>(&_staticCanvas->GetObject());
    if (!_factory)
        _factory = std::make_unique<GuiFactory>(GetRuntime());
    // Runs once for the manager: a later enabling finds the handle set and does not add the
    // back-button callback a second time.
    if (!_backButtonListener) {
        auto* listener = _root->GetComponentInChildren<BackButtonListener>(true);
        if (!listener) {
            auto& object = GetRuntime().CreateObject("BackButtonListener", _root.Get());
            listener = &object.AddComponent<BackButtonListener>();
        }
        _backButtonListener = engine::Handle<BackButtonListener>(listener);
        _backButtonSubscription =
            listener->OnBackButton.Add(engine::WeakCallback(this, &GuiManager::OnAndroidBackButtonPressed));
    }
    // Unlike the back-button callback, the subscriptions put into this bag are cleared by
    // OnDisabled, so each StartUp has to add them again.
    _lifetimeDisposables += GetRuntime().Scheduler().EveryDisposable(
        rx::Slot::Update, engine::WeakCallback(this, [](GuiManager& self) {
            const engine::InputState& in = self.GetRuntime().Input();
            // The window build delivers the gamepad's A as Return.
            if (in.GetKeyDown(engine::Key::Return) || in.GetKeyDown(engine::Key::Space))
                self.OnMainButtonPressed();
        }));
    _lifetimeDisposables += _contract->DoFadeIn.Subscribe(engine::WeakCallback(
        this, [](GuiManager& self, const FadeRequest& request) { self.Fade(request, 1.f); }));
    _lifetimeDisposables += _contract->DoFadeOut.Subscribe(engine::WeakCallback(
        this, [](GuiManager& self, const FadeRequest& request) { self.Fade(request, 0.f); }));
    // Set before the contract is registered below, so whoever finds the contract through the
    // registry already finds the manager in it.
    _contract->GuiManager.Set(engine::Handle<IGuiManager>(static_cast<IGuiManager*>(this)));
    if (!_registered) {
        _registration = Tarnwick::Common::Modules::Modules::All().Register(_contract);
        _registered = true;
    }
}

void GuiManager::OnDisabled() {
    _lifetimeDisposables.Clear();
}

void GuiManager::OnDestroyed() {
    Dispose();
}

void GuiManager::Dispose() {
    _lifetimeDisposables.Clear();
    // The listener is an object of its own under the static canvas and may be gone before the
    // manager, hence the null check.
    if (auto* listener = _backButtonListener.Get())
        listener->OnBackButton.Remove(_backButtonSubscription);
    _backButtonSubscription = 0;
}

// --- back button
// --------------------------------------------------------------------------------------------

Orvel::Common::CallbackList<>& GuiManager::OnBackButton() {
    if (!_backButtonListener)
        throw std::logic_error("[GuiManager] the back-button listener is not set up yet");
    return _backButtonListener->OnBackButton;
}

void GuiManager::OnAndroidBackButtonPressed() {
    // A handler may close its GUI and so change the stack, therefore the loop walks a copy. It
    // goes from the top down and stops at the first controller that reports the press as handled.
    const auto snapshot = Snapshot();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (auto* controller = it->Controller.Get(); controller && controller->OnAndroidBackButton())
            return;
    }
    OnAndroidBackButtonPressedAndNobodyCares();
}

void GuiManager::OnMainButtonPressed() {
    const auto snapshot = Snapshot();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        auto* controller = dynamic_cast<GuiController*>(it->Controller.Get());
        if (!controller || !controller->IsActiveAndEnabled())
            continue;
        if (controller->PressMainButton())
            return;
        // A dialog that blocks raycasts also stops the keys, even when it has no button to press.
        // With a screen below and such a dialog on top, Enter ends at the dialog and does not
        // press the screen's button behind it.
        if (IsDialogMode(it->Mode) &&
            engine::ui::CanvasGroup::EffectiveBlocksRaycasts(controller->GetObject()))
            return;
    }
}

// A request below the stored priority is ignored; an equal or higher one is applied and becomes
// the new threshold. With 5 stored, a call with 3 does nothing, one with 5 is applied, and one
// with 7 is applied and raises the threshold to 7. To undo a setting, a caller needs at least the
// priority it was made with.
void GuiManager::DisableBackButtonProcessing(bool value, int priority) {
    if (priority < _priorityOfDisableBackButtonProcessing)
        return;
    if (auto* listener = _backButtonListener.Get())
        listener->DisableProcessing = value;
    _priorityOfDisableBackButtonProcessing = priority;
}

// Ignores the stored priority and leaves it unchanged.
void GuiManager::DisableBackButtonProcessing(bool disable) {
    if (auto* listener = _backButtonListener.Get())
        listener->DisableProcessing = disable;
}

// --- queries
// ------------------------------------------------------------------------------------------------

std::string GuiManager::LastOpenedGui() const {
    return _openedGui && !_openedGui->empty() ? _openedGui->front() : std::string();
}

std::vector<GuiControllerBase*> GuiManager::StackControllers() const {
    std::vector<GuiControllerBase*> out;
    for (const auto& entry : _guiStack) {
        if (auto* c = entry.Controller.Get())
            out.push_back(c);
    }
    return out;
}

// Searches from the bottom, so with several matches the oldest position in the stack wins. A
// controller of a derived type matches too.
GuiControllerBase* GuiManager::TryGet(const engine::TypeInfo& typeToGet) const {
    for (const auto& entry : _guiStack) {
        auto* c = entry.Controller.Get();
        if (c && c->GetType().IsA(typeToGet))
            return c;
    }
    return nullptr;
}

GuiControllerBase* GuiManager::GetStackLast() const {
    return _guiStack.empty() ? nullptr : _guiStack.back().Controller.Get();
}

GuiControllerBase* GuiManager::GetStackLast(DisplayMode mode) const {
    for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it) {
        if (it->Mode == mode)
            return it->Controller.Get();
    }
    return nullptr;
}

// Unlike StackControllers, this keeps an entry whose controller is gone as a null pointer, so
// callers have to check each element.
std::vector<GuiControllerBase*> GuiManager::GetStack(DisplayMode mode) const {
    std::vector<GuiControllerBase*> out;
    for (const auto& entry : _guiStack) {
        if (entry.Mode == mode)
            out.push_back(entry.Controller.Get());
    }
    return out;
}

bool GuiManager::HasOpenWindows() const {
    return std::any_of(_guiStack.begin(), _guiStack.end(), [](const DisplayVO& e) {
        auto* c = dynamic_cast<GuiController*>(e.Controller.Get());
        return c && c->InOwnCanvas();
    });
}

// Goes by the mode stored in the entry, while HasOpenWindows asks the live controller whether it
// uses its own canvas.
bool GuiManager::ModalWindowOpened() const {
    return std::any_of(_guiStack.begin(), _guiStack.end(),
                       [](const DisplayVO& e) { return IsDialogMode(e.Mode); });
}

// Starts at 0, so with no dialog on the stack the next one gets 0 + 2 = 2, and the one above it 4.
int GuiManager::GetCurrentMaxSortingOrder() const {
    int best = 0;
    for (const auto& entry : _guiStack) {
        if (auto* c = dynamic_cast<GuiController*>(entry.Controller.Get()))
            best = std::max(best, c->SortingOrder());
    }
    return best;
}

// --- showing
// ------------------------------------------------------------------------------------------------

GuiControllerBase* GuiManager::Show(const engine::TypeInfo& guiType, DisplayMode mode) {
    // A new screen fades in once the screens it replaces have faded out, never through them.
    float replacedFadeLeft = 0;
    // Handles rather than pointers, because a close can complete at once and give the object back
    // before its remaining fade time is read below.
    std::vector<engine::Handle<GuiController>> replaced;
    if (mode == DisplayMode::DialogHideScreen || mode == DisplayMode::Screen) {
        for (const auto& entry : Snapshot()) {
            auto* c = entry.Controller.Get();
            if (entry.Mode != DisplayMode::Screen || !c)
                continue;
            if (mode == DisplayMode::DialogHideScreen) {
                c->Hide(true);
                continue;
            }
            Close(c, true);
            if (auto* closing = dynamic_cast<GuiController*>(c))
                replaced.emplace_back(closing);
        }
    }
    if (!_factory) {
        OrvelLog::LogErrorFormat("[GuiManager] Cannot show {0}: the GUI manager is not started",
                                 guiType.FullName());
        return nullptr;
    }
    engine::SceneObject* object = _factory->CreateGuiObject(guiType);
    if (!object)
        return nullptr;
    auto* controller = dynamic_cast<GuiControllerBase*>(object->GetComponent(guiType));
    if (!controller) {
        OrvelLog::LogErrorFormat("[GuiManager] The GuiPool template {0} has no {1} controller",
                                 object->Name(), guiType.FullName());
        // The copy was already taken from the pool, so it has to go back before the show gives up.
        _spawnPool->Despawn(*object);
        return nullptr;
    }
    if (auto* opening = dynamic_cast<GuiController*>(controller)) {
        for (const auto& closing : replaced) {
            // The pool may hand out the very instance that was just closed. It must not wait for
            // its own fade, so it is left out.
            if (closing && closing.Get() != opening)
                replacedFadeLeft = std::max(replacedFadeLeft, closing.Get()->CloseTimeLeft());
        }
        // A frame or two more at the game's rate, so the last frame of the one fade and the first of the
        // other are never drawn together.
        constexpr float kFadeGap = 1.f / 30;
        // Has to come before AnimateOpen, which starts the fade. A replaced screen at alpha 1 with
        // a cross-fade speed of 4 has 0.25 s left, so the new one waits about 0.283 s. The
        // explicit 0 clears a delay that a pooled controller may still carry.
        opening->DelayNextOpen(replacedFadeLeft > 0 ? replacedFadeLeft + kFadeGap : 0);
    }
    controller->AnimateOpen();
    InitController(*object, *controller, mode);
    return controller;
}

GuiControllerBase* GuiManager::ShowFull(const engine::TypeInfo& guiType, DisplayMode mode,
                                        const ControllerInit& initMethod) {
    OrvelLog::LogFormat("Show GUI: {0} with mode {1}", guiType.Name(), DisplayModeName(mode));
    GuiControllerBase* controller = Show(guiType, mode);
    if (!controller)
        return nullptr;
    engine::Handle<GuiControllerBase> handle(controller);
    if (initMethod)
        initMethod(*controller);
    // initMethod may have closed or destroyed the GUI. The handle notices a destroyed controller,
    // where the raw pointer would dangle.
    if (!handle)
        return nullptr;
    controller->GetTransform().SetLocalRotation(engine::Quat::Identity());
    // The other dialogs are being closed, so this canvas drops back to the static canvas's order +
    // 2. The blocker's order derives from the dialog's canvas and has to be worked out again: with
    // a static order of 10 the dialog gets 12 and the blocker 11.
    if (mode == DisplayMode::DialogCloseOthers) {
        if (auto* gc = dynamic_cast<GuiController*>(controller)) {
            gc->ResetSortingOrder();
            UpdateModal();
        }
    }
    if (!_openedGui)
        _openedGui.emplace();
    // Newest first, which is why LastOpenedGui reads the front and the oldest name is dropped from
    // the back.
    _openedGui->insert(_openedGui->begin(), controller->GetType().Name());
    if (_openedGui->size() > kHistorySize)
        _openedGui->pop_back();
    _onGuiStackChanged.Invoke(controller, true);
    return controller;
}

void GuiManager::SetEnvironment(GuiControllerBase& controller) {
    if (auto* gc = dynamic_cast<GuiController*>(&controller))
        gc->SetEnvironment(this);
}

// A pooled object comes with the parent and transform of its last use. Zero offsets make the
// rectangle fill its anchors again.
void GuiManager::ResetLayout(engine::SceneObject& object) const {
    object.SetParent(_root.Get(), false);
    auto& transform = object.GetTransform();
    transform.SetLocalPosition({});
    transform.SetLocalScale(engine::Vec3::One());
    if (auto* rect = engine::ui::RectOf(object)) {
        rect->SetOffsetMin({});
        rect->SetOffsetMax({});
    }
}

// The order matters. The controller needs its manager before Setup, which asks it for the highest
// sorting order, and the entry joins the stack only after Setup, so that a sorting order left in a
// pooled controller from an earlier show is not counted.
void GuiManager::InitController(engine::SceneObject& object, GuiControllerBase& controller,
                                DisplayMode mode) {
    SetEnvironment(controller);
    ResetLayout(object);
    DisplayVO entry{engine::Handle<GuiControllerBase>(&controller), mode};
    controller.Setup(mode);
    // A pooled GUI may have been closed while a dialog hid it: shown again, it starts visible.
    if (controller.IsHidden())
        controller.Hide(false);
    auto persistent = std::find_if(_guiStack.begin(), _guiStack.end(),
                                   [](const DisplayVO& e) { return e.Mode == DisplayMode::Persistent; });
    // Runs before the new entry is pushed, so the new dialog does not hide itself. The dialogs
    // below stay on the stack hidden, and CloseBookkeeping brings the topmost one back.
    if (mode == DisplayMode::DialogAddFront || mode == DisplayMode::DialogCloseOthers ||
        mode == DisplayMode::DialogHideScreen) {
        for (const auto& other : Snapshot()) {
            if (IsDialogMode(other.Mode) && other.Controller)
                other.Controller->Hide(true);
        }
    }
    // Screens go below the first persistent GUI, both in the stack and among the siblings: A, P
    // plus screen B becomes A, B, P. The top entry is still the same, so no top change is raised.
    if (mode == DisplayMode::Screen && persistent != _guiStack.end()) {
        auto* persistentController = persistent->Controller.Get();
        _guiStack.insert(persistent, entry);
        if (persistentController)
            object.SetSiblingIndex(persistentController->GetObject().SiblingIndex());
        return;
    }
    _guiStack.push_back(entry);
    RaiseTopChanged();
    if (IsDialogMode(mode)) {
        // The blocker is spawned for the first dialog and kept while dialogs remain; RemoveModal
        // empties the handle, so a later dialog gets a new one.
        if (!_modal) {
            if (auto* modal = _factory->CreateModalObject()) {
                ResetLayout(*modal);
                _modal = engine::Handle<engine::SceneObject>(modal);
            }
        }
        UpdateModal();
    }
    // Comes after the push, so the bookkeeping of these closes finds the new dialog on the stack,
    // keeps the blocker and has no hidden dialog to show again.
    if (mode == DisplayMode::DialogCloseOthers) {
        for (const auto& other : Snapshot()) {
            auto* c = other.Controller.Get();
            if (IsDialogMode(other.Mode) && c && c != &controller)
                Close(c, true);
        }
    }
}

void GuiManager::RaiseTopChanged() {
    _topChanged.Invoke(GetStackLast());
}

// --- blocker
// ------------------------------------------------------------------------------------------------

void GuiManager::UpdateModal() {
    auto* modal = _modal.Get();
    if (!modal)
        return;
    // Moved to the end first, so the blocker's own place does not shift the dialog indices read
    // below. With dialogs at 3 and 5 and the blocker last at 6, it is then inserted at 5 and the
    // front dialog moves up to 6, directly above it.
    modal->SetAsLastSibling();
    int best = 0;
    GuiControllerBase* front = nullptr;
    for (const auto& entry : _guiStack) {
        auto* c = entry.Controller.Get();
        if (!IsDialogMode(entry.Mode) || !c)
            continue;
        const int index = c->GetObject().SiblingIndex();
        if (index > best) {
            best = index;
            front = c;
        }
    }
    modal->SetSiblingIndex(best);
    InitModal(front);
    GuiController* topDialog = nullptr;
    for (auto it = _guiStack.rbegin(); it != _guiStack.rend() && !topDialog; ++it) {
        auto* c = dynamic_cast<GuiController*>(it->Controller.Get());
        if (c && c->InOwnCanvas())
            topDialog = c;
    }
    if (!topDialog || !topDialog->OwnCanvas())
        return;
    auto* canvas = modal->GetComponent<engine::ui::Canvas>();
    if (!canvas) {
        canvas = &modal->AddComponent<engine::ui::Canvas>();
        if (!modal->GetComponent<engine::ui::GraphicRaycaster>())
            modal->AddComponent<engine::ui::GraphicRaycaster>();
    }
    canvas->SetOverrideSorting(true);
    // Dialog orders are 2 apart, which leaves a free one in between. Over a static order of 0,
    // dialogs at 2 and 4 put the blocker at 3: above the lower dialog, below the upper one.
    canvas->SetSortingOrder(topDialog->OwnCanvas()->SortingOrder() - 1);
}

void GuiManager::InitModal(GuiControllerBase* dialog) {
    auto* modal = _modal.Get();
    if (!modal)
        return;
    modal->GetTransform().SetLocalRotation(engine::Quat::Identity());
    if (auto* component = modal->GetComponent<Modal>())
        component->Init(this, dialog);
}

void GuiManager::RemoveModal() {
    if (auto* modal = _modal.Get()) {
        if (auto* pool = _spawnPool.Get()) {
            modal->SetParent(&pool->GetObject(), false);
            pool->Despawn(*modal);
        }
    }
    _modal.Reset();
}

// --- closing
// ------------------------------------------------------------------------------------------------

void GuiManager::Close(GuiControllerBase* controller, bool animate) {
    OrvelLog::LogFormat("Close GUI: {0}", controller ? controller->GetType().Name() : std::string("null"));
    auto it = std::find_if(_guiStack.begin(), _guiStack.end(),
                           [controller](const DisplayVO& e) { return SameController(e, controller); });
    // The null test is needed besides the search, because a null pointer would match an entry
    // whose controller is gone.
    if (!controller || it == _guiStack.end()) {
        OrvelLog::LogWarningFormat("Cannot close screen {0}. It's not in the GUI stack",
                                   controller ? controller->GetType().FullName() : std::string("null"));
        return;
    }
    // The mode is read before the erase invalidates the iterator. The entry leaves the stack
    // before the animation starts, so a closing GUI no longer shows up in the queries, and a
    // second Close of it ends in the warning above.
    const DisplayMode mode = it->Mode;
    _guiStack.erase(it);
    if (!animate) {
        Despawn(*controller);
        CloseBookkeeping(*controller, mode);
        return;
    }
    // The action runs once: a later CloseImmediate that invokes the "current" OnClose must not despawn and
    // book the same close a second time.
    controller->OnClose = engine::WeakCallback(
        controller, [self = engine::Handle<GuiManager>(this), mode](GuiControllerBase& c) {
            // This replaces the action that is running; RunAction invokes a copy, so the captured
            // self and mode stay alive until the end.
            c.OnClose = [] {};
            if (!self)
                return;
            self->Despawn(c);
            self->CloseBookkeeping(c, mode);
        });
    controller->AnimateClose();
}

// For the bulk closes: the GUI still goes back to the pool when its animation ends, but the stack,
// the blocker and the change events are left to the caller.
void GuiManager::CloseWithoutBookkeeping(GuiControllerBase& controller) {
    controller.OnClose =
        engine::WeakCallback(&controller, [self = engine::Handle<GuiManager>(this)](GuiControllerBase& c) {
            c.OnClose = [] {};
            if (self)
                self->Despawn(c);
        });
    controller.AnimateClose();
}

void GuiManager::Despawn(GuiControllerBase& controller) {
    // Dispose comes first, while the object is still in its place. A controller marked to be kept
    // is then only deactivated and stays under its parent; the others return to the pool.
    controller.Dispose();
    auto& object = controller.GetObject();
    if (controller.DontDestroyWhenClose()) {
        object.SetActive(false);
        return;
    }
    if (auto* pool = _spawnPool.Get()) {
        object.SetParent(&pool->GetObject(), false);
        pool->Despawn(object);
    }
}

// Expects the closed entry to be off the stack already. Say screen S was hidden by dialog D1, and
// D2 then hid D1: closing D2 shows D1 again and moves the blocker to it, and closing D1 removes
// the blocker and shows S.
void GuiManager::CloseBookkeeping(GuiControllerBase& controller, DisplayMode closedMode) {
    const bool dialog = IsDialogMode(closedMode);
    auto topmostWithMode = [this](auto match) -> GuiControllerBase* {
        for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it) {
            if (match(it->Mode))
                return it->Controller.Get();
        }
        return nullptr;
    };
    auto reshow = [](GuiControllerBase* c) {
        // Only a hidden GUI is brought back; a visible one would otherwise play its open animation
        // again.
        if (c && c->IsHidden()) {
            c->Hide(false);
            c->AnimateOpen();
        }
    };
    if (dialog)
        reshow(topmostWithMode([](DisplayMode m) { return IsDialogMode(m); }));
    RaiseTopChanged();
    if (dialog) {
        if (ModalWindowOpened()) {
            UpdateModal();
        } else {
            RemoveModal();
            reshow(topmostWithMode([](DisplayMode m) { return m == DisplayMode::Screen; }));
        }
    }
    _onGuiStackChanged.Invoke(&controller, false);
}

void GuiManager::CloseAllOf(const engine::TypeInfo& type) {
    for (const auto& entry : Snapshot()) {
        auto* c = entry.Controller.Get();
        if (c && c->GetType().IsA(type))
            Close(c, true);
    }
}

// The bulk closes start each close animation while its entry is still on the stack (a controller's close
// code sees itself as open, as it does with Close) and take the entries off afterwards. Only the entries of
// the snapshot are taken off: a controller shown by a close that completes at once stays on the stack.
void GuiManager::CloseAll() {
    CloseAll([](const GuiControllerBase&) { return true; });
}

void GuiManager::CloseAll(const Predicate& predicate) {
    RemoveModal();
    std::vector<GuiControllerBase*> closing;
    for (const auto& entry : Snapshot()) {
        auto* c = entry.Controller.Get();
        if (c && predicate(*c)) {
            closing.push_back(c);
            CloseWithoutBookkeeping(*c);
        }
    }
    // Entries whose controller no longer exists are dropped as well. The collected pointers are
    // only compared here, not dereferenced, since a close that completed at once may have given
    // the object back.
    _guiStack.remove_if([&closing](const DisplayVO& e) {
        return !e.Controller ||
               std::find(closing.begin(), closing.end(), e.Controller.Get()) != closing.end();
    });
}

// Animations are switched off first, so the closes started by CloseAllExcept do not wait for a
// fade or clip.
void GuiManager::ImmediatelyCloseAllExcept(std::span<const engine::TypeInfo* const> except) {
    for (const auto& entry : _guiStack) {
        if (auto* c = dynamic_cast<GuiController*>(entry.Controller.Get()))
            c->DisableAnimation();
    }
    CloseAllExcept(except);
}

void GuiManager::CloseAllExcept(std::span<const engine::TypeInfo* const> except) {
    // Compares type objects by address, so only the exact type is spared; a subclass of a listed
    // type is closed, unlike the matching in CloseAllOf.
    auto excepted = [except](const engine::TypeInfo& type) {
        return std::find(except.begin(), except.end(), &type) != except.end();
    };
    if (!excepted(Modal::StaticType()))
        RemoveModal();
    for (const auto& entry : Snapshot()) {
        auto* c = entry.Controller.Get();
        if (!c || excepted(c->GetType()))
            continue;
        CloseWithoutBookkeeping(*c);
        // Taken off before the event is raised, so listeners see the stack without this GUI. The
        // snapshot's handle then tells whether the controller survived its own close.
        _guiStack.remove_if([c](const DisplayVO& e) { return !e.Controller || SameController(e, c); });
        if (entry.Controller)
            _onGuiStackChanged.Invoke(c, false);
    }
    RaiseTopChanged();
}

// Goes from the bottom up: with D1 below D2, closing D1 first leaves the visible D2 on top, so no
// hidden dialog is shown again halfway through.
void GuiManager::CloseAllDialogs() {
    for (const auto& entry : Snapshot()) {
        if (IsDialogMode(entry.Mode) && entry.Controller)
            Close(entry.Controller.Get(), true);
    }
}

// --- waiting
// ------------------------------------------------------------------------------------------------

void GuiManager::PollUntil(std::function<bool()> tryOnce) {
    // Tried at once, so a condition that already holds costs no frame and starts no routine.
    if (tryOnce())
        return;
    GetRuntime().Routines().Run(PollRoutine(engine::Handle<GuiManager>(this), std::move(tryOnce)));
}

// --- fade
// ---------------------------------------------------------------------------------------------------

// Fading in (to 1) covers the screen: the fade group goes on top and blocks input while the contract asks
// for a blocking fade. Fading out (to 0) stops the blocking when it ends.
void GuiManager::Fade(const FadeRequest& request, float targetAlpha) {
    auto* group = _staticCanvas ? _staticCanvas->FadeCanvasGroup() : nullptr;
    if (!group) {
        Orvel::Utils::OrvelLog::Report(engine::LogKind::Error, "No fade canvas group attached", this);
        return;
    }
    const bool fadingIn = targetAlpha > 0.f;
    if (fadingIn) {
        group->GetObject().SetAsLastSibling();
        if (_contract->IsFadeEffectBlocking.Value())
            group->SetBlocksRaycasts(true);
    }
    // The previous fade is stopped so that two tweens do not write the same alpha. The new one
    // starts from the current value: a fade-in cut off at 0.4 turns into a fade-out from 0.4 to 0
    // over the full requested duration, without a jump.
    _fadeTweener.Kill(false);
    _fadeTweener = engine::Tween::Value(GetRuntime(), group->Alpha(), targetAlpha, request.duration,
                                        engine::WeakCallback(group, &engine::ui::CanvasGroup::SetAlpha))
                       .SetTarget(*group)
                       .SetUnscaledTime()
                       .SetEase(engine::Ease::Linear)
                       .OnComplete([target = engine::Handle<engine::ui::CanvasGroup>(group), fadingIn,
                                    onComplete = request.onComplete] {
                           // The group may be destroyed before the tween ends, so it is reached
                           // through a handle; the request's callback runs either way.
                           if (auto* g = target.Get(); g && !fadingIn)
                               g->SetBlocksRaycasts(false);
                           if (onComplete)
                               onComplete();
                       });
}

void GuiManager::DescribeFields(engine::FieldTable<GuiManager>& f) {
    // May stay unset in the editor, as StartUp then falls back to the runtime's static canvas
    // instance.
    f.Field("_staticCanvas", &GuiManager::_staticCanvas);
}

}  // namespace Orvel::Gui
