#pragma once
// Registers the GUI framework's component types with the runtime's ComponentTypes, and the engine's UI
// types the GUI templates are made of when they are not registered yet.
#include "engine/core/RuntimeFwd.h"

namespace Orvel::Gui {

void RegisterGuiContentTypes(engine::Runtime& runtime);

}  // namespace Orvel::Gui
