/*
 * Polls the runtime's input on each update and raises OnBackButton unless processing is disabled.
 */
#include "gui/BackButtonListener.h"

#include "engine/core/Runtime.h"

namespace Orvel::Gui {

void BackButtonListener::Update() {
    if (!DisableProcessing && GetRuntime().Input().BackPressed())
        OnBackButton.Invoke();
}

}  // namespace Orvel::Gui
