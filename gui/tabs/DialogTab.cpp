#include "gui/tabs/DialogTab.h"

namespace Orvel::Gui::Controllers {

void DialogTab::SetSelected(bool value) {
    _selected = value;
    if (auto* view = _selectedView.Get())
        view->SetActive(value);
    if (auto* view = _deselectedView.Get())
        view->SetActive(!value);
}

void DialogTab::SetEnabled(bool value) {
    _enabled = value;
    if (!value)
        SetSelected(false);
    ApplyDisabledLook(!value);
    if (auto* button = _button.Get())
        button->SetInteractable(value);
}

void DialogTab::ApplyDisabledLook(bool) {
    // The desaturation effect (GuiEffect::Desaturate / Reset with this tab as owner) is not part of the
    // framework yet; until it is, a disabled tab differs only by its non-interactable button's tint.
}

void DialogTab::DescribeFields(engine::FieldTable<DialogTab>& f) {
    f.Field("_id", &DialogTab::_id)
        .Field("_button", &DialogTab::_button)
        .Field("_selectedView", &DialogTab::_selectedView)
        .Field("_deselectedView", &DialogTab::_deselectedView)
        .Field("_selected", &DialogTab::_selected)
        .Field("_enabled", &DialogTab::_enabled);
}

}  // namespace Orvel::Gui::Controllers
