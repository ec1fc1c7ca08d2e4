/*
 * Keeps the runtime's list of enabled particle renderers in step with each component's enabling
 * and disabling, sorted by Sequence() at insertion so that readers need not sort.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine::render {

void ParticleSystemRenderer::OnEnabled() {
    if (auto* list = GetRuntime().Holder<ParticleRenderers>()) {
        auto& v = list->enabled;
        // The search by pointer keeps a second enable from listing the renderer twice.
        if (std::find(v.begin(), v.end(), this) == v.end()) {
            const auto at =
                std::lower_bound(v.begin(), v.end(), Sequence(),
                                 [](const auto* r, std::uint64_t s) { return r->Sequence() < s; });
            v.insert(at, this);
        }
    }
}

void ParticleSystemRenderer::OnDisabled() {
    if (auto* list = GetRuntime().FindHolder<ParticleRenderers>()) {
        // Erasing an absent pointer changes nothing, so a repeated disable is harmless.
        std::erase(list->enabled, this);
    }
}

void ParticleSystemRenderer::DescribeFields(FieldTable<ParticleSystemRenderer>& f) {
    f.Field("material", &ParticleSystemRenderer::material_)
        .Field("rotation", &ParticleSystemRenderer::rotation_);
}

}  // namespace engine::render
