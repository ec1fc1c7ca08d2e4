#pragma once
// The modal blocker: a full-screen catcher that the GuiManager keeps directly behind the frontmost dialog.
// A tap on it (its full-screen button wired to OnClicked) dismisses that dialog with its close animation,
// unless the dialog is a GuiController marked IsModal.
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::Gui {

class GuiManager;
class GuiControllerBase;

class Modal : public engine::Component {
    ENGINE_TYPE(Modal, engine::Component)

public:
    void Init(GuiManager* guiManager, GuiControllerBase* dialogController);
    void OnClicked();
    GuiControllerBase* Dialog() const { return _dialogController.Get(); }

    static void DescribeFields(engine::FieldTable<Modal>&) {}

private:
    engine::Handle<GuiManager> _guiManager;
    engine::Handle<GuiControllerBase> _dialogController;
};

}  // namespace Orvel::Gui
