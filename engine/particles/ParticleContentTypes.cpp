/*
 * Enters the particle system and its renderer in the runtime's component type table, so that
 * content can name them.
 */
#include "engine/particles/ParticleContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace engine::fx {

void RegisterParticleContentTypes(Runtime& runtime) {
    // Both actions use the default arguments: they reach child systems too, and Stop lets live
    // particles finish their lifetime.
    runtime.Holder<ComponentTypes>()
        ->Register<ParticleSystem>()
        .Action("Play", std::function<void(ParticleSystem&)>([](ParticleSystem& p) { p.Play(); }))
        .Action("Stop", std::function<void(ParticleSystem&)>([](ParticleSystem& p) { p.Stop(); }));
    runtime.Holder<ComponentTypes>()->Register<render::ParticleSystemRenderer>();
}

}  // namespace engine::fx
