/*
 * Subscribes to the neighbouring Button's click command on enable and passes each click to the
 * authored binding.
 */
#include "engine/ui/ButtonClickEvent.h"

#include "engine/ui/Button.h"

namespace engine::ui {

void ButtonClickEvent::OnEnabled() {
    _subscription.Dispose();
    auto* button = GetComponent<Button>();
    if (!button) {
        GetRuntime().Log().Error("ButtonClickEvent needs a Button on the same object", this);
        return;
    }
    // The callback captures a weak handle, so a click after this component's destruction does
    // nothing.
    Handle<ButtonClickEvent> self(this);
    _subscription = button->OnClick().Subscribe([self] {
        if (self)
            self->onClick.Invoke();
    });
}

}  // namespace engine::ui
