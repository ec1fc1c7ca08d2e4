#include "engine/render/RenderBackend.h"

#include "engine/render/ShaderCatalog.h"

namespace engine::render {

void HeadlessRenderBackend::Render(const RenderFrame& frame, RenderAssets&) {
    ++frames_;
    lastMeshes_ = 0;
    for (const CameraPass& pass : frame.Cameras()) {
        lastMeshes_ += pass.meshes.size();
    }
}

int HeadlessRenderBackend::WarmUp(const ShaderVariantCollection& collection) {
    int warmed = 0;
    for (const ShaderVariant& v : collection.variants) {
        if (FindShader(v.shader) != nullptr) {
            ++warmed;
        }
    }
    variants_ += warmed;
    return warmed;
}

}  // namespace engine::render
