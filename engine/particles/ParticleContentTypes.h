#pragma once
// Registration of the particle system component (its settings under "main") and of the
// ParticleSystemRenderer that draws it (engine/render: its material decides additive or alpha blending,
// texture and tint; a system without one is not drawn).
namespace engine {
class Runtime;
}

namespace engine::fx {

void RegisterParticleContentTypes(Runtime& runtime);

}  // namespace engine::fx
