/*
 * Keeps the event system's raycaster list in step with this component's enabled state.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/Runtime.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

void GraphicRaycaster::OnEnabled() {
    UiModule::Of(GetRuntime()).Events().RegisterRaycaster(*this);
}

void GraphicRaycaster::OnDisabled() {
    // Without a UI module there is no list to leave.
    if (auto* module = GetRuntime().FindModule<UiModule>())
        module->Events().UnregisterRaycaster(*this);
}

}  // namespace engine::ui
