#pragma once
// Draws the particle systems that carry a ParticleSystemRenderer: every live particle becomes a
// camera-facing ParticleQuad in each camera pass whose camera draws the system's layer. Local-space systems
// are carried into the world by their transform; additive or alpha blending, texture and tint come from
// the renderer's material (see ParticleSystemRenderer.h). Allocates nothing once the passes are warm.
#include "engine/render/RenderModule.h"

namespace engine::render {

class ParticleDrawer final : public FrameContributor {
public:
    void Contribute(Runtime& runtime, RenderModule& module, RenderFrame& frame) override;
};

}  // namespace engine::render
