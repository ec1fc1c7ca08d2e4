#pragma once
// Registers the animator and the legacy clip component with the runtime's ComponentTypes.
namespace engine {
class Runtime;
}

namespace engine::anim {

void RegisterAnimationContentTypes(Runtime& runtime);

}  // namespace engine::anim
