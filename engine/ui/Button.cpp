/*
 * Turns pointer events into two flags, derives a selection state from them and from
 * interactability, and paints that state as a tint on the target graphic. The handlers change a
 * flag and then call RefreshTint, which works the state out afresh, so no state is stored that
 * could go stale. A click runs through Press, which checks interactability itself.
 */
#include "engine/ui/Button.h"

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

void Button::OnEnabled() {
    UiModule::Of(GetRuntime()).AddLayoutFinishedHandler(*this);
    RefreshTint();
}

void Button::OnDisabled() {
    _pointerDown = false;
    _pointerInside = false;
    if (auto* module = GetRuntime().FindModule<UiModule>())
        module->RemoveLayoutFinishedHandler(*this);
    // White is the neutral multiplier, so the graphic does not keep a pressed or disabled tint
    // after this component stops.
    if (Graphic* g = TargetGraphic())
        g->SetTint(Color::White());
}

void Button::SetInteractable(bool v) {
    _interactable = v;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(GetObject());
}

void Button::Press() {
    if (!IsInteractable())
        return;
    _onClickBinding.Invoke();
    _onClick.Execute();
}

void Button::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Primary || !IsInteractable())
        return;
    _pointerDown = true;
    _pointerInside = true;
    RefreshTint();
}

void Button::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Primary)
        return;
    // Cleared without asking IsInteractable, unlike the press: a button that was switched off
    // while held must still let go.
    _pointerDown = false;
    RefreshTint();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Primary)
        return;
    Press();
}

void Button::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshTint();
}

void Button::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshTint();
}

Graphic* Button::TargetGraphic() const {
    // An empty handle falls back to the object's own Graphic, looked up on each call.
    if (Graphic* g = _target.Get())
        return g;
    return GetObject().GetComponent<Graphic>();
}

SelectionState Button::CurrentState() const {
    // The order is the priority: Disabled beats Pressed, which beats Highlighted. Dragging off a
    // held button gives Normal, because IsPressed needs both flags; dragging back gives Pressed
    // again.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (IsPressed())
        return SelectionState::Pressed;
    if (_pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Button::RefreshTint() {
    Graphic* g = TargetGraphic();
    if (!g)
        return;
    Color c = _colors.normal;
    switch (CurrentState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = _colors.highlighted;
            break;
        case SelectionState::Pressed:
            c = _colors.pressed;
            break;
        case SelectionState::Disabled:
            c = _colors.disabled;
            break;
    }
    g->SetTint(c * _colors.multiplier);
}

void Button::DescribeFields(FieldTable<Button>& f) {
    f.Field("interactable", &Button::_interactable)
        .Field("colors", &Button::_colors)
        .Field("onClick", &Button::_onClickBinding);
}

}  // namespace engine::ui
