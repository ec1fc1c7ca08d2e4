/*
 * Stands in for a drawing backend by counting: Render derives its statistics from the frame's draw
 * plan, and WarmUp counts the variants whose shader the catalog knows.
 */
#include "engine/render/RenderBackend.h"

#include "engine/render/ShaderCatalog.h"

namespace engine::render {

void HeadlessRenderBackend::Render(const RenderFrame& frame, RenderAssets& assets) {
    ++frames_;
    lastMeshes_ = 0;
    for (const CameraPass& pass : frame.Cameras()) {
        lastMeshes_ += pass.meshes.size();
    }
    // A plan already attached to the frame is reused; otherwise one is made in ownPlan_, which
    // outlives the reads below.
    const DrawPlan* plan = frame.Planned();
    if (plan == nullptr) {
        PlanDraws(frame, assets, ownPlan_);
        plan = &ownPlan_;
    }
    // Reset each frame, unlike frames_ and variants_, which accumulate.
    stats_ = {};
    stats_.draws = plan->Draws();
    stats_.triangles = plan->Triangles();
    // Pass c of the plan is paired with camera c, so both must keep the same order.
    for (size_t c = 0; c < plan->passCount; ++c) {
        for (const auto* batches : {&plan->passes[c].opaque, &plan->passes[c].overlay}) {
            for (const MeshBatch& b : *batches) {
                stats_.meshes += static_cast<int>(b.count);
            }
        }
        stats_.uiQuads += static_cast<int>(frame.Cameras()[c].worldQuads.size());
        stats_.particles += static_cast<int>(plan->passes[c].particleOrder.size());
        stats_.normalsPasses += plan->passes[c].normalsPass ? 1 : 0;
    }
    for (const Canvas& canvas : frame.Canvases()) {
        stats_.uiQuads += static_cast<int>(canvas.quads.size());
    }
}

int HeadlessRenderBackend::WarmUp(const ShaderVariantCollection& collection) {
    int warmed = 0;
    for (const ShaderVariant& v : collection.variants) {
        // Only the shader name is checked, not the keywords, and warming a collection again counts
        // it again.
        if (FindShader(v.shader) != nullptr) {
            ++warmed;
        }
    }
    variants_ += warmed;
    return warmed;
}

}  // namespace engine::render
