#pragma once
// Registers the GUI framework's component types with the runtime's ComponentTypes. GUI templates are made
// of the engine's UI types: call engine::ui::RegisterUiContentTypes first.
namespace engine {
class Runtime;
}

namespace Orvel::Gui {

void RegisterGuiContentTypes(engine::Runtime& runtime);

}  // namespace Orvel::Gui
