#pragma once
// Which GL draw calls a frame's draw list becomes, decided on the CPU when the list is built, so headless
// runs and benchmarks can count them exactly as the window renderer issues them (one draw per batch).
//
// Batching rules:
// - Opaque (each mesh's first material): draws that name the same mesh and the same material (the same
//   object, not an equal copy) are one instanced draw. A batch is drawn where its first member stood and
//   keeps its members in list order. Opaque surfaces write depth with blending off, so moving a later member
//   forward changes nothing the player sees (only two surfaces at exactly the same depth would notice).
// - Overlays (every further material, alpha blended over the surface): only neighbours in drawing order
//   merge, so blended layers are composed in exactly the order the list gives.
// - Quads (canvases in sorting order, then each camera's world-space quads) and particles (after their
//   depth sort) keep their order; consecutive ones with the same texture (and particle blend) are one draw.
//   Different UI shaders (Default, Desaturate) share one program, so only the texture splits a run.
// Draws whose mesh is missing or has no triangles are left out, as the renderer skips them.
// - A pass with a normals target (DepthNormals cameras) draws its opaque batches a second time, into that
//   target, as view-space normals: Draws() and Triangles() count them twice.
//
// The plan refers to the frame by index: passes[i] plans frame.Cameras()[i]. Re-planning keeps every
// vector's capacity, so a frame in steady play allocates nothing.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/Handles.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"

namespace engine::render {

class RenderFrame;
struct Canvas;
enum class ParticleBlend;

// `count` instances of one mesh with one material; instances are meshItems[first .. first + count) of the
// pass, indices into CameraPass::meshes.
struct MeshBatch {
    MeshHandle mesh;
    const Material* material = nullptr;  // null: plain white Lit
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t trianglesEach = 0;
};

// `count` quads in drawing order from `first` (into the sequence the batch list belongs to).
struct QuadBatch {
    TextureHandle texture;  // none: plain white
    uint32_t first = 0;
    uint32_t count = 0;
};

struct ParticleBatch {
    ParticleBlend blend;
    TextureHandle texture;  // none: the soft round dot
    uint32_t first = 0;     // into PassPlan::particleOrder
    uint32_t count = 0;
};

struct PassPlan {
    std::vector<uint32_t> meshItems;
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> overlay;
    std::vector<QuadBatch> worldQuads;    // into CameraPass::worldQuads
    std::vector<uint32_t> particleOrder;  // into CameraPass::particles: back to front, additive ones last
    std::vector<ParticleBatch> particles;
    bool normalsPass = false;  // the opaque batches are drawn again into the pass's normals target

    // Scratch of the planner, kept for its capacity.
    std::vector<uint32_t> batchOfDraw;
    std::vector<std::pair<float, uint32_t>> particleKeys;
};

struct DrawPlan {
    std::vector<PassPlan> passes;  // passes[i] plans frame.Cameras()[i]; only the first passCount are used
    size_t passCount = 0;
    // The canvases in sorting order (RenderFrame::SortedCanvases); their quads, one after the other, are the
    // sequence the ui batches count in.
    std::vector<const Canvas*> canvasOrder;
    std::vector<QuadBatch> ui;

    // GL draw calls the frame takes: one per batch.
    int Draws() const;
    // Triangles those draws rasterise (a quad or a particle is two).
    int64_t Triangles() const;
};

// Fills `plan` for `frame` (see the rules above).
void PlanDraws(const RenderFrame& frame, const RenderAssets& assets, DrawPlan& plan);

}  // namespace engine::render
