#pragma once
// GUIs for checking the GUI framework against authored content, one per open/close animation kind; their
// templates are content/templates/gui/tests/<TypeName>.json. Nothing in the game shows them: tests (and a
// developer who adds them to a GuiPool) do.
//
// Each binds its optional close button in Init, so a show of a preloaded instance exercises the Init
// protocol and the button bindings as a real screen does.
#include "engine/content/ObjectReference.h"
#include "engine/ui/Button.h"
#include "gui/GuiController.h"

namespace Orvel::Gui::Tests {

class TestGui : public GuiController {
    ENGINE_TYPE(TestGui, GuiController)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::Button> _closeBtn;

    int InitCount() const { return _inits; }

    static void DescribeFields(engine::FieldTable<TestGui>& f) {
        f.Base<GuiController>().Field("_closeBtn", &TestGui::_closeBtn);
    }

protected:
    rx::Task<> Init() override {
        ++_inits;
        if (auto* button = _closeBtn.Get())
            ButtonBindings().Add(button->OnClick().Subscribe([this](rx::Unit) { Close(); }));
        co_return;
    }

private:
    int _inits = 0;
};

// Opens and closes at once.
class TestGuiNone : public TestGui {
    ENGINE_TYPE(TestGuiNone, TestGui)
public:
    static void DescribeFields(engine::FieldTable<TestGuiNone>& f) { f.Base<TestGui>(); }
};

// Animator triggers "open" / "close" with clips of those names and states "Open" / "Close".
class TestGuiAnimator : public TestGui {
    ENGINE_TYPE(TestGuiAnimator, TestGui)
public:
    static void DescribeFields(engine::FieldTable<TestGuiAnimator>& f) { f.Base<TestGui>(); }
};

// A GentleAnimation with clip 0 opening and clip 1 closing.
class TestGuiGentle : public TestGui {
    ENGINE_TYPE(TestGuiGentle, TestGui)
public:
    static void DescribeFields(engine::FieldTable<TestGuiGentle>& f) { f.Base<TestGui>(); }
};

// Canvas-group cross-fade.
class TestGuiCrossFade : public TestGui {
    ENGINE_TYPE(TestGuiCrossFade, TestGui)
public:
    static void DescribeFields(engine::FieldTable<TestGuiCrossFade>& f) { f.Base<TestGui>(); }
};

// Pops its panel's elements in with a GuiPopupTweener; closes with the cross-fade.
class TestGuiPopup : public TestGui {
    ENGINE_TYPE(TestGuiPopup, TestGui)
public:
    static void DescribeFields(engine::FieldTable<TestGuiPopup>& f) { f.Base<TestGui>(); }
};

}  // namespace Orvel::Gui::Tests
