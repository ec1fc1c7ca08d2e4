// The animator half of the static canvas's transition lock (see StaticCanvas.h).
#include "gui/canvases/StaticCanvas.h"

namespace Orvel::Gui::Canvases {

void StaticCanvas::RebuildTrackedStates() {}
void StaticCanvas::RebuildWatchedAnimators() {}
bool StaticCanvas::AnyTrackedTransition() const {
    return false;
}

}  // namespace Orvel::Gui::Canvases
