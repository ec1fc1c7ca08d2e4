/*
 * Keeps camera passes and canvases in vectors that do not shrink, with a count of the slots in
 * use, so slots from earlier frames are taken again. A frame is reset, filled and then planned; a
 * later addition makes the plan stale. Sorting leaves the storage alone and fills a caller's list
 * with pointers, which hold until the frame is changed.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>

namespace engine::render {

void RenderFrame::Reset() {
    planned_ = false;
    cameraCount_ = 0;
    canvasCount_ = 0;
}

// The returned reference is good only until the next AddCamera, which may grow the vector and move
// the passes.
CameraPass& RenderFrame::AddCamera() {
    if (cameraCount_ == cameras_.size()) {
        cameras_.emplace_back();
    }
    planned_ = false;
    CameraPass& pass = cameras_[cameraCount_++];
    // The lists are moved out around the reset to defaults, because assigning a fresh CameraPass
    // would throw away their capacity.
    std::vector<MeshDraw> meshes = std::move(pass.meshes);
    std::vector<WorldQuad> worldQuads = std::move(pass.worldQuads);
    std::vector<ParticleQuad> particles = std::move(pass.particles);
    pass = CameraPass{};
    pass.meshes = std::move(meshes);
    pass.worldQuads = std::move(worldQuads);
    pass.particles = std::move(particles);
    pass.meshes.clear();
    pass.worldQuads.clear();
    pass.particles.clear();
    return pass;
}

Canvas& RenderFrame::AddCanvas(int sortingOrder) {
    if (canvasCount_ == canvases_.size()) {
        canvases_.emplace_back();
    }
    planned_ = false;
    Canvas& canvas = canvases_[canvasCount_++];
    canvas.sortingOrder = sortingOrder;
    canvas.quads.clear();
    return canvas;
}

void RenderFrame::Plan(const RenderAssets& assets) {
    PlanDraws(*this, assets, plan_);
    planned_ = true;
}

void RenderFrame::SortedCameras(std::vector<const CameraPass*>& out) const {
    out.clear();
    for (const CameraPass& c : Cameras()) {
        out.push_back(&c);
    }
    // The passes sit in one vector in creation order, so their addresses break ties: stable without the
    // temporary buffer std::stable_sort allocates every frame.
    std::sort(out.begin(), out.end(), [](const CameraPass* a, const CameraPass* b) {
        return a->depth != b->depth ? a->depth < b->depth : a < b;
    });
}

void RenderFrame::SortedCanvases(std::vector<const Canvas*>& out) const {
    out.clear();
    for (const Canvas& c : Canvases()) {
        out.push_back(&c);
    }
    // Ties fall back to addresses, as for cameras: orders 5, 0, 5 come out as second, first,
    // third.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a < b;
    });
}

void AppendText(std::vector<UiQuad>& quads, const TextLayoutResult& text, TextureHandle atlasTexture,
                float desaturate) {
    // Appended behind the quads already there, so the text lies on top of them.
    for (const GlyphQuad& g : text.glyphs) {
        UiQuad q;
        q.rect = g.rect;
        q.uv = g.uv;
        q.texture = atlasTexture;
        q.color = g.color;
        q.desaturate = desaturate;
        quads.push_back(q);
    }
}

}  // namespace engine::render
