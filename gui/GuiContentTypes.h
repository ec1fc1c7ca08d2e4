#pragma once
// Registers the GUI framework's component types (and the UI's, which GUI templates are made of) with the
// runtime's ComponentTypes. Call it next to engine::RegisterEngineContentTypes.
namespace engine {
class Runtime;
}

namespace Orvel::Gui {

void RegisterGuiContentTypes(engine::Runtime& runtime);

}  // namespace Orvel::Gui
