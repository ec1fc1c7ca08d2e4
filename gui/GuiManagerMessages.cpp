// The screen-message operations of the GUI manager: each finds the ScreenMessage overlay, showing it as a
// Persistent entry on first use, and does nothing when the GUI pool cannot provide one (the factory has
// logged why).
#include "gui/GuiManager.h"
#include "gui/controllers/ScreenMessage.h"

namespace Orvel::Gui {

namespace {
Controllers::ScreenMessage* Overlay(GuiManager& manager) {
    return manager.TryGetOrCreate<Controllers::ScreenMessage>(DisplayMode::Persistent);
}
}  // namespace

void GuiManager::ShowAlert(const std::string& message) {
    if (auto* overlay = Overlay(*this))
        overlay->ShowAlert(message);
}

void GuiManager::ShowWarning(const std::string& message, float delay) {
    if (auto* overlay = Overlay(*this))
        overlay->ShowWarning(message, delay);
}

void GuiManager::ShowMessage(const std::string& message) {
    if (auto* overlay = Overlay(*this))
        overlay->ShowMessage(message);
}

void GuiManager::ShowConnection(bool connecting, const std::string& message) {
    if (auto* overlay = Overlay(*this))
        overlay->ShowConnection(connecting, message);
}

}  // namespace Orvel::Gui
