#pragma once
// Registration of the particle system component (its settings under "main") and of the
// ParticleSystemRenderer that draws it (engine/render: its material decides additive or alpha blending,
// texture and tint; a system without one is not drawn).
#include "engine/core/RuntimeFwd.h"

namespace engine::fx {

void RegisterParticleContentTypes(Runtime& runtime);

}  // namespace engine::fx
