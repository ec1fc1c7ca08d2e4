// Placeholder until the animator component is available.
#include "gui/GuiController.h"

namespace Orvel::Gui {

float GuiController::GetAnimationTime(std::string_view, float, bool) {
    return 0;
}

}  // namespace Orvel::Gui
