#include "gui/tabs/DialogTab.h"

#include "gui/effects/GuiEffect.h"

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

void DialogTab::ApplyDisabledLook(bool disabled) {
    // Without the scene's GuiEffect (a bare test scene) there is no desaturation material: the tab then
    // differs only by its non-interactable button's tint.
    if (!Orvel::Utils::GuiEffect::GuiEffect::Instance(GetRuntime()))
        return;
    // Only the deselected view wears the look: the button's own graphic keeps its tint states.
    if (auto* view = _deselectedView.Get())
        Orvel::Utils::GuiEffect::GuiEffect::DesaturateEnable(disabled, *view, this, true);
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
