/*
 * Turns a tap on the blocker into a close of the dialog last given to Init.
 */
#include "gui/Modal.h"

#include "gui/GuiController.h"
#include "gui/GuiManager.h"

namespace Orvel::Gui {

void Modal::Init(GuiManager* guiManager, GuiControllerBase* dialogController) {
    _guiManager = engine::Handle<GuiManager>(guiManager);
    _dialogController = engine::Handle<GuiControllerBase>(dialogController);
}

void Modal::OnClicked() {
    auto* dialog = _dialogController.Get();
    if (auto* controller = dynamic_cast<GuiController*>(dialog)) {
        if (!controller->IsModal)
            controller->Close();
        return;
    }
    // Reached by controllers that are not a GuiController, and with a null dialog once its handle
    // no longer resolves.
    if (auto* manager = _guiManager.Get())
        manager->Close(dialog, true);
}

}  // namespace Orvel::Gui
