#include "app/PlayerMessage.h"

#include "core/Modules.h"
#include "engine/core/Runtime.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"

namespace app {

bool ShowPlayerMessage(engine::Runtime& runtime, const std::string& text) {
    // A note of the diagnostics channel (the log file; stderr only with --verbose, app/GameOutput.h).
    runtime.Diagnostics().Report("message", text);
    auto gui = Tarnwick::Common::Modules::Modules::All().Resolve<Orvel::Gui::CGUI>();
    Orvel::Gui::IGuiManager* manager = gui ? gui->GuiManager.Value().Get() : nullptr;
    if (!manager)
        return false;
    manager->ShowMessage(text);
    return true;
}

}  // namespace app
