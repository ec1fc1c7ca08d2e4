#pragma once
// The base of every GUI the GuiManager can show. It knows its display mode, whether it is hidden, its own
// canvas (dialogs only) and two replaceable actions: OnOpen runs when the open animation has finished,
// OnClose when the close animation has; the manager replaces OnClose for each animated close so that the
// GUI returns to the pool when its animation ends.
//
// Hiding a GUI without its own canvas moves it out of sight (anchored x = 5000); a dialog simply disables
// its canvas. GuiController (the concrete base of the game's GUIs) adds the animations.
#include <functional>

#include "core/CallbackList.h"
#include "engine/ui/Canvas.h"
#include "gui/DisplayMode.h"
#include "gui/UICanvasGroupBase.h"

namespace Orvel::Gui {

class GuiControllerBase : public Orvel::UI::UICanvasGroupBase {
    ENGINE_TYPE(GuiControllerBase, Orvel::UI::UICanvasGroupBase)

public:
    // --- authored ---------------------------------------------------------------------------------------
    // On close only deactivate the object instead of returning it to the GUI pool.
    bool _dontDestroyWhenClose = false;

    bool DontDestroyWhenClose() const { return _dontDestroyWhenClose; }
    bool IsHidden() const { return _isHidden; }
    DisplayMode GetDisplayMode() const { return _displayMode; }
    engine::ui::Canvas* OwnCanvas() const { return _canvas.Get(); }

    Orvel::Common::CallbackList<bool> HiddenStateChanged;
    std::function<void()> OnOpen = [] {};
    std::function<void()> OnClose = [] {};

    // Stores the mode; a dialog obtains its own canvas (added with the first three extra texture channels
    // when missing; a canvas obtained once stays on the object, but a later non-dialog show stops using it).
    virtual void Setup(DisplayMode displayMode);
    virtual void Dispose() {}
    virtual void AnimateOpen() { RunAction(OnOpen); }
    virtual void AnimateClose() { RunAction(OnClose); }
    virtual void Hide(bool hidden);
    virtual void OnHide(bool) {}
    // True: the press was handled (and the routing stops here).
    virtual bool OnAndroidBackButton() { return true; }
    virtual bool InOwnCanvas() const { return IsDialogMode(_displayMode); }
    virtual void Close() = 0;

    static void DescribeFields(engine::FieldTable<GuiControllerBase>& f);

protected:
    // Runs a copy, so an action that replaces itself (OnClose replaced inside OnClose) stays alive.
    static void RunAction(const std::function<void()>& action) {
        if (auto copy = action)
            copy();
    }

    DisplayMode _displayMode = DisplayMode::Persistent;
    engine::Handle<engine::ui::Canvas> _canvas;

private:
    bool _isHidden = false;
};

}  // namespace Orvel::Gui
