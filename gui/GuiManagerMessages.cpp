// Placeholder until the screen-message overlay exists.
#include "gui/GuiManager.h"

namespace Orvel::Gui {

void GuiManager::ShowAlert(const std::string&) {}
void GuiManager::ShowWarning(const std::string&, float) {}
void GuiManager::ShowMessage(const std::string&) {}
void GuiManager::ShowConnection(bool, const std::string&) {}

}  // namespace Orvel::Gui
