#pragma once
// What the rest of the game sees of the GUI manager (through CGUI::GuiManager). The generic forms find or
// build a controller type T (a GuiControllerBase subclass) and forward to the virtual by-type operations.
// See GuiManager.h for the orders of events.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/CallbackList.h"
#include "engine/core/TypeInfo.h"
#include "gui/DisplayMode.h"
#include "gui/GuiControllerBase.h"

namespace Orvel::Gui {

class IGuiManager {
    ENGINE_ROOT_INTERFACE(IGuiManager)

public:
    using ControllerInit = std::function<void(GuiControllerBase&)>;
    using Predicate = std::function<bool(GuiControllerBase&)>;

    virtual ~IGuiManager() = default;

    // --- events -------------------------------------------------------------------------------------------
    // The back-button listener's own event.
    virtual Orvel::Common::CallbackList<>& OnBackButton() = 0;
    // Raised with the new top of the stack (null when the stack is empty).
    virtual Orvel::Common::CallbackList<GuiControllerBase*>& TopChanged() = 0;
    // Raised when a GUI enters (true) or leaves (false) the stack.
    virtual Orvel::Common::CallbackList<GuiControllerBase*, bool>& OnGuiStackChanged() = 0;

    // --- back button
    // ----------------------------------------------------------------------------------------
    virtual void OnAndroidBackButtonPressed() = 0;
    // Applies `value` only when `priority` is at least the highest priority used so far (which then becomes
    // `priority`; it never decreases).
    virtual void DisableBackButtonProcessing(bool value, int priority) = 0;
    // Applies `disable` whatever the stored priority, which stays.
    virtual void DisableBackButtonProcessing(bool disable) = 0;

    // --- history
    // -------------------------------------------------------------------------------------------- The newest
    // name of OpenedGui, or "" before the first show.
    virtual std::string LastOpenedGui() const = 0;
    // Names of the last shown GUI types, newest first, at most 10; null before the first show.
    virtual const std::vector<std::string>* OpenedGui() const = 0;

    // --- queries
    // -------------------------------------------------------------------------------------------- The
    // stack's controllers, bottom to top (a new list).
    virtual std::vector<GuiControllerBase*> StackControllers() const = 0;
    // The lowest controller whose type is `typeToGet` or derives from it (or implements it).
    virtual GuiControllerBase* TryGet(const engine::TypeInfo& typeToGet) const = 0;
    virtual GuiControllerBase* GetStackLast() const = 0;
    virtual GuiControllerBase* GetStackLast(DisplayMode mode) const = 0;
    virtual std::vector<GuiControllerBase*> GetStack(DisplayMode mode) const = 0;
    // Some controller is a GuiController in its own canvas (a dialog).
    virtual bool HasOpenWindows() const = 0;
    // Some entry has a dialog mode.
    virtual bool ModalWindowOpened() const = 0;
    virtual int GetCurrentMaxSortingOrder() const = 0;

    // --- showing
    // -------------------------------------------------------------------------------------------- The show
    // by type: no log line, no history, no stack-changed event. Null when the pool has no template.
    virtual GuiControllerBase* Show(const engine::TypeInfo& guiType, DisplayMode mode) = 0;
    // The full show of `guiType` (what Show<T> does). Null when the pool has no template.
    virtual GuiControllerBase* ShowFull(const engine::TypeInfo& guiType, DisplayMode mode,
                                        const ControllerInit& initMethod) = 0;
    // Calls `tryOnce` now and then once per frame on the routine runner until it returns true.
    virtual void PollUntil(std::function<bool()> tryOnce) = 0;

    // --- screen messages (through the ScreenMessage overlay, shown as Persistent on demand) ---------------
    virtual void ShowAlert(const std::string& message) = 0;
    virtual void ShowWarning(const std::string& message, float delay) = 0;
    virtual void ShowMessage(const std::string& message) = 0;
    virtual void ShowConnection(bool connecting, const std::string& message) = 0;

    // --- closing
    // --------------------------------------------------------------------------------------------
    virtual void Close(GuiControllerBase* controller, bool animate) = 0;
    virtual void CloseAllOf(const engine::TypeInfo& type) = 0;
    virtual void CloseAll() = 0;
    virtual void CloseAll(const Predicate& predicate) = 0;
    virtual void ImmediatelyCloseAllExcept(std::span<const engine::TypeInfo* const> except) = 0;
    virtual void CloseAllExcept(std::span<const engine::TypeInfo* const> except) = 0;
    virtual void CloseAllDialogs() = 0;
    virtual void Dispose() = 0;

    // --- generic forms
    // --------------------------------------------------------------------------------------
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (auto* c : StackControllers()) {
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* TryGet() const {
        for (auto* c : StackControllers()) {
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        }
        return nullptr;
    }
    // Without waiting: `callback` with the lowest T, or nothing. With waiting: checks now and then every
    // frame (no time-out) and calls `callback` with the first T found.
    template <class T>
    void TryGet(std::function<void(T&)> callback, bool waitForController) {
        if (!waitForController) {
            if (T* t = TryGet<T>())
                callback(*t);
            return;
        }
        PollUntil([this, callback = std::move(callback)] {
            T* t = TryGet<T>();
            if (t)
                callback(*t);
            return t != nullptr;
        });
    }
    template <class T>
    T* Show(DisplayMode mode, std::function<void(T&)> initMethod = {}) {
        ControllerInit init;
        if (initMethod)
            init = [initMethod = std::move(initMethod)](GuiControllerBase& c) {
                initMethod(static_cast<T&>(c));
            };
        return static_cast<T*>(ShowFull(T::StaticType(), mode, init));
    }
    template <class T>
    T* TryGetOrCreate(DisplayMode mode, std::function<void(T&)> initMethod = {}) {
        if (T* found = TryGet<T>())
            return found;
        return Show<T>(mode, std::move(initMethod));
    }
    template <class T>
    void Close() {
        CloseAllOf(T::StaticType());
    }
};

}  // namespace Orvel::Gui
