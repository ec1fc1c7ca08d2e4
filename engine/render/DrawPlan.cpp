/*
 * Turns a recorded frame into a plan of batches, from which draw calls and triangles can be
 * counted. For each camera pass, meshes are grouped into opaque and overlay batches, world quads
 * into runs of one texture, and particles are sorted and then grouped; the canvases' quads follow
 * in one list shared by the frame. Mesh and particle batches are ranges (first, count) into index
 * arrays that point back at the pass's own lists. The plan is meant to be reused between frames,
 * so its vectors are cleared rather than rebuilt.
 */
#include "engine/render/DrawPlan.h"

#include <algorithm>

#include "engine/render/RenderFrame.h"

namespace engine::render {
namespace {

// Triangles of one instance; 0 when the renderer would skip the mesh (missing, released or empty).
uint32_t TrianglesOf(MeshHandle mesh, const RenderAssets& assets) {
    const MeshEntry* entry = assets.FindMesh(mesh);
    // Whole triangles only: fewer than three indices give 0, and the draw is then left out of the
    // plan.
    return entry == nullptr ? 0 : static_cast<uint32_t>(entry->data.indices.size() / 3);
}

const Material* MaterialAt(const MeshDraw& draw, uint8_t slot) {
    // A draw without materials gets null, so such draws of one mesh still share a batch.
    return slot < draw.materialCount ? draw.materials[slot] : nullptr;
}

void PlanMeshes(const CameraPass& pass, const RenderAssets& assets, PassPlan& plan) {
    const auto drawCount = static_cast<uint32_t>(pass.meshes.size());
    // UINT32_MAX marks a skipped draw; the later loops test for it before using the value as an
    // index into the opaque batches.
    plan.batchOfDraw.assign(drawCount, UINT32_MAX);
    // Opaque: one batch per (mesh, first material), in order of first appearance. The members are counted
    // first, then laid out batch after batch in meshItems.
    for (uint32_t i = 0; i < drawCount; ++i) {
        const MeshDraw& draw = pass.meshes[i];
        const uint32_t triangles = TrianglesOf(draw.mesh, assets);
        if (triangles == 0) {
            continue;
        }
        const Material* material = MaterialAt(draw, 0);
        auto same = std::find_if(plan.opaque.begin(), plan.opaque.end(), [&](const MeshBatch& b) {
            return b.mesh == draw.mesh && b.material == material;
        });
        if (same == plan.opaque.end()) {
            plan.opaque.push_back({draw.mesh, material, 0, 0, triangles});
            // push_back may move the storage and invalidate the iterator, so it is taken again
            // before use.
            same = plan.opaque.end() - 1;
        }
        ++same->count;
        plan.batchOfDraw[i] = static_cast<uint32_t>(same - plan.opaque.begin());
    }
    // Counts become start offsets, and count drops to 0 to serve as the write position of the next
    // loop, which brings it back to its full value. Draws of meshes A, B, A give counts 2 and 1,
    // starts 0 and 2, and meshItems 0, 2, 1.
    uint32_t next = 0;
    for (MeshBatch& b : plan.opaque) {
        b.first = next;
        next += b.count;
        b.count = 0;
    }
    plan.meshItems.resize(next);
    for (uint32_t i = 0; i < drawCount; ++i) {
        if (plan.batchOfDraw[i] != UINT32_MAX) {
            MeshBatch& b = plan.opaque[plan.batchOfDraw[i]];
            plan.meshItems[b.first + b.count++] = i;
        }
    }
    // Overlays: in drawing order (each draw's further materials in slot order), neighbours merged.
    for (uint32_t i = 0; i < drawCount; ++i) {
        const MeshDraw& draw = pass.meshes[i];
        if (draw.materialCount < 2 || plan.batchOfDraw[i] == UINT32_MAX) {
            continue;
        }
        for (uint8_t slot = 1; slot < draw.materialCount; ++slot) {
            const Material* material = draw.materials[slot];
            // Only the last batch may grow: its items are the tail of meshItems, so its range
            // stays contiguous and the drawing order is kept. Two draws of one mesh with overlay M
            // merge into one batch of 2; with overlays M and N each they give four batches: M, N,
            // M, N.
            if (plan.overlay.empty() || plan.overlay.back().mesh != draw.mesh ||
                plan.overlay.back().material != material) {
                const uint32_t triangles = plan.opaque[plan.batchOfDraw[i]].trianglesEach;
                plan.overlay.push_back(
                    {draw.mesh, material, static_cast<uint32_t>(plan.meshItems.size()), 0, triangles});
            }
            plan.meshItems.push_back(i);
            ++plan.overlay.back().count;
        }
    }
}

// Merges neighbouring quads of one texture without reordering them: textures T, T, U, T give
// batches starting at 0, 2 and 3. The index is the caller's, so numbering, and even a batch, can
// continue from one call to the next.
template <class Quads, class QuadOf>
void PlanQuads(const Quads& quads, uint32_t& index, std::vector<QuadBatch>& batches, QuadOf quadOf) {
    for (const auto& item : quads) {
        const TextureHandle texture = quadOf(item).texture;
        if (batches.empty() || batches.back().texture != texture) {
            batches.push_back({texture, index, 0});
        }
        ++batches.back().count;
        ++index;
    }
}

void PlanParticles(const CameraPass& pass, PassPlan& plan) {
    plan.particleKeys.clear();
    for (uint32_t i = 0; i < pass.particles.size(); ++i) {
        const ParticleQuad& p = pass.particles[i];
        const float depth = pass.view.MultiplyPoint3x4(p.position).z;
        // Alpha ones far to near, additive ones after them (their order does not matter); the list order
        // breaks ties, so the order is stable without std::stable_sort's temporary buffer.
        plan.particleKeys.emplace_back(p.blend == ParticleBlend::Alpha ? -depth : 1e30f, i);
    }
    std::sort(plan.particleKeys.begin(), plan.particleKeys.end());
    for (const auto& [key, i] : plan.particleKeys) {
        const ParticleQuad& p = pass.particles[i];
        // Depth order comes first, so particles sharing blend and texture merge only when they end
        // up next to each other.
        if (plan.particles.empty() || plan.particles.back().blend != p.blend ||
            plan.particles.back().texture != p.texture) {
            plan.particles.push_back(
                {p.blend, p.texture, static_cast<uint32_t>(plan.particleOrder.size()), 0});
        }
        plan.particleOrder.push_back(i);
        ++plan.particles.back().count;
    }
}

}  // namespace

void PlanDraws(const RenderFrame& frame, const RenderAssets& assets, DrawPlan& plan) {
    const std::span<const CameraPass> cameras = frame.Cameras();
    // The list never shrinks, so the vectors inside unused passes keep their memory. Entries from
    // passCount onwards may hold an earlier frame's data and must not be read.
    if (plan.passes.size() < cameras.size()) {
        plan.passes.resize(cameras.size());
    }
    plan.passCount = cameras.size();
    for (size_t c = 0; c < cameras.size(); ++c) {
        const CameraPass& pass = cameras[c];
        PassPlan& p = plan.passes[c];
        // batchOfDraw and particleKeys are absent here because PlanMeshes and PlanParticles reset
        // them themselves.
        p.meshItems.clear();
        p.opaque.clear();
        p.overlay.clear();
        p.worldQuads.clear();
        p.particleOrder.clear();
        p.particles.clear();
        p.normalsPass = static_cast<bool>(pass.normalsTarget);
        // Room for as many items as the frame's own vectors hold, so a frame that grows within them (a
        // burst of particles, a flash overlay on every body) allocates nothing here either.
        p.batchOfDraw.reserve(pass.meshes.capacity());
        p.meshItems.reserve(MeshDraw::kMaxMaterials * pass.meshes.capacity());
        p.opaque.reserve(pass.meshes.capacity());
        p.overlay.reserve((MeshDraw::kMaxMaterials - 1) * pass.meshes.capacity());
        p.worldQuads.reserve(pass.worldQuads.capacity());
        p.particleKeys.reserve(pass.particles.capacity());
        p.particleOrder.reserve(pass.particles.capacity());
        p.particles.reserve(pass.particles.capacity());
        PlanMeshes(pass, assets, p);
        // World quads are numbered from 0 in each pass, unlike the canvas quads below.
        uint32_t index = 0;
        PlanQuads(pass.worldQuads, index, p.worldQuads,
                  [](const WorldQuad& w) -> const UiQuad& { return w.quad; });
        PlanParticles(pass, p);
    }
    frame.SortedCanvases(plan.canvasOrder);
    plan.ui.clear();
    size_t quadCapacity = 0;
    for (const Canvas* canvas : plan.canvasOrder) {
        quadCapacity += canvas->quads.capacity();
    }
    plan.ui.reserve(quadCapacity);
    // One running index covers all canvases in sorted order, so a batch's first counts quads
    // across canvases, and neighbouring canvases can share a batch when their textures match.
    uint32_t index = 0;
    for (const Canvas* canvas : plan.canvasOrder) {
        PlanQuads(canvas->quads, index, plan.ui, [](const UiQuad& q) -> const UiQuad& { return q; });
    }
}

int DrawPlan::Draws() const {
    size_t draws = ui.size();
    // Bounded by passCount, not passes.size(), to leave out stale passes.
    for (size_t c = 0; c < passCount; ++c) {
        const PassPlan& p = passes[c];
        // Each batch counts as one draw; opaque batches count twice when the pass also fills a
        // normals target, while overlays do not.
        draws += p.opaque.size() * (p.normalsPass ? 2 : 1) + p.overlay.size() + p.worldQuads.size() +
                 p.particles.size();
    }
    return static_cast<int>(draws);
}

int64_t DrawPlan::Triangles() const {
    int64_t triangles = 0;
    const auto quads = [](const std::vector<QuadBatch>& batches) {
        int64_t n = 0;
        for (const QuadBatch& b : batches) {
            // A quad is two triangles.
            n += 2 * static_cast<int64_t>(b.count);
        }
        return n;
    };
    triangles += quads(ui);
    for (size_t c = 0; c < passCount; ++c) {
        const PassPlan& p = passes[c];
        for (const auto* list : {&p.opaque, &p.overlay}) {
            for (const MeshBatch& b : *list) {
                triangles += static_cast<int64_t>(b.trianglesEach) * b.count;
            }
        }
        // The opaque meshes are added again for the normals pass: a batch of 3 instances with 12
        // triangles each counts 36, or 72 with normals.
        if (p.normalsPass) {
            for (const MeshBatch& b : p.opaque) {
                triangles += static_cast<int64_t>(b.trianglesEach) * b.count;
            }
        }
        triangles += quads(p.worldQuads);
        // particleOrder holds one entry per particle, so its size replaces a sum over the particle
        // batches.
        triangles += 2 * static_cast<int64_t>(p.particleOrder.size());
    }
    return triangles;
}

}  // namespace engine::render
