#pragma once
// Registers the UI's component types (and its rectangle transform under the block key "rect") with the
// runtime's ComponentTypes, so content and Instantiate's copies can name them.
namespace engine {
class Runtime;
}

namespace engine::ui {

void RegisterUiContentTypes(Runtime& runtime);

}  // namespace engine::ui
