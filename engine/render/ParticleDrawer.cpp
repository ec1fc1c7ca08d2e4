/*
 * Turns live particles into quads in the camera passes. For every enabled particle renderer it
 * reads the system on the same object, resolves blend, texture and tint once from the material,
 * then appends one quad per particle to the pass of each camera that draws the object's layer.
 * Nothing is sorted here.
 */
#include "engine/render/ParticleDrawer.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace engine::render {

void ParticleDrawer::Contribute(Runtime& runtime, RenderModule& module, RenderFrame& frame) {
    const auto* list = runtime.FindHolder<ParticleRenderers>();
    if (!list) {
        return;
    }
    const std::vector<Camera*>& cameras = module.Cameras();
    std::span<CameraPass> passes = frame.Cameras();
    for (const ParticleSystemRenderer* renderer : list->enabled) {
        const auto* system = renderer->GetObject().GetComponent<fx::ParticleSystem>();
        if (!system || !system->IsActiveAndEnabled() || system->ParticleCount() == 0) {
            continue;
        }
        const Material* material = renderer->GetMaterial();
        // Any other shader, or no material at all, means alpha blending; without a material the
        // quads also get no texture and a white tint.
        const ParticleBlend blend = material && material->ShaderName() == "ParticlesAdditive"
                                        ? ParticleBlend::Additive
                                        : ParticleBlend::Alpha;
        const TextureHandle texture = material ? material->GetMainTexture() : TextureHandle{};
        const Color tint = material ? material->GetMainColor() : Color::White();
        const bool local = system->Space() == fx::SimulationSpace::Local;
        // Local particles are stored relative to the system's transform and must be moved to world
        // space; the others are already there, so their positions are used directly.
        const Mat4 toWorld = local ? system->GetTransform().LocalToWorldMatrix() : Mat4::Identity();
        const int layer = renderer->GetObject().Layer();
        const auto positions = system->Positions();
        const auto sizes = system->Sizes();
        const auto colors = system->Colors();
        // Passes and cameras are paired by index, so the loop stops at the shorter list.
        for (std::size_t i = 0; i < passes.size() && i < cameras.size(); ++i) {
            if (!cameras[i]->DrawsLayer(layer)) {
                continue;
            }
            // Room for the system's capacity, so a system that fills up later does not grow the list.
            auto& out = passes[i].particles;
            // The clamp keeps a negative maxParticles from becoming a huge unsigned count.
            const auto capacity = static_cast<std::size_t>(std::max(system->Settings().maxParticles, 0));
            if (out.capacity() < out.size() + capacity) {
                // Growing at least twofold keeps several systems from each forcing a reallocation:
                // size 100, capacity 120 and maxParticles 50 need 150, and 240 is reserved.
                out.reserve(std::max(out.size() + capacity, out.capacity() * 2));
            }
            for (std::size_t k = 0; k < positions.size(); ++k) {
                ParticleQuad q;
                q.position = local ? toWorld.MultiplyPoint3x4(positions[k]) : positions[k];
                q.size = sizes[k];
                q.rotation = renderer->Rotation();
                q.color = colors[k] * tint;
                q.texture = texture;
                q.blend = blend;
                out.push_back(q);
            }
        }
    }
}

}  // namespace engine::render
