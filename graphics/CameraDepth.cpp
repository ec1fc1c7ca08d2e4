/*
 * Sets the depth-texture mode of the camera on the same object, in two independent components. One
 * also sends that camera's drawing into a render texture it creates; the other only ties the mode
 * to its own enabled state.
 */
#include "graphics/CameraDepth.h"

#include <cmath>

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderModule.h"

namespace Orvel::GameGraphics {

void DepthCamera::OnEnabled() {
    camera = engine::Handle<engine::render::Camera>(GetComponent<engine::render::Camera>());
    engine::render::Camera* c = camera.Get();
    engine::render::RenderModule* renderer = engine::render::RenderModule::Of(GetRuntime());
    // Checked before the camera is touched, so a failure leaves its mode and target as they were.
    if (!c || !renderer) {
        Utils::OrvelLog::LogError(
            c ? "[DepthCamera] no render module: no depth texture" : "[DepthCamera] no camera on this object",
            this);
        return;
    }
    c->SetDepthMode(engine::render::DepthTextureMode::Depth);
    // The rectangle is in floats; rounding keeps 1079.9998 from becoming a 1079-pixel texture.
    const engine::Viewport pixels = c->PixelRect();
    targetDepth = renderer->CreateDepthRenderTexture(static_cast<int>(std::lround(pixels.width)),
                                                     static_cast<int>(std::lround(pixels.height)));
    c->SetTargetTexture(targetDepth);
}

void CameraDepthNormalHelper::OnEnabled() {
    if (auto* c = GetComponent<engine::render::Camera>())
        c->SetDepthMode(depthMode);
}

void CameraDepthNormalHelper::OnDisabled() {
    if (auto* c = GetComponent<engine::render::Camera>())
        c->SetDepthMode(engine::render::DepthTextureMode::None);
}

}  // namespace Orvel::GameGraphics
