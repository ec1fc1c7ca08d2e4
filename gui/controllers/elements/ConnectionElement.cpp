/*
 * Passes the text to the label first, then switches the icon and its own object together when the
 * visibility changes.
 */
#include "gui/controllers/elements/ConnectionElement.h"

namespace Orvel::Gui::Controllers::Elements {

void ConnectionElement::Show(bool show, const std::string& text) {
    if (auto* label = _label.Get())
        label->SetText(text);
    if (IsShown() == show)
        return;
    if (auto* icon = _connectingIcon.Get())
        icon->Show(show);
    GetObject().SetActive(show);
}

}  // namespace Orvel::Gui::Controllers::Elements
