#pragma once
// Depth textures for shaders.
//
// DepthCamera (on a camera's object): when enabled it asks its camera for a depth texture, makes a
// depth-only render texture (a 24-bit depth buffer, no colour) of the camera's pixel size and has the camera
// draw into it; the pass's depth is then the camera's DepthTexture() (sampling `targetDepth` itself samples
// the same depth), meant for shaders as "_DepthTexture". Nothing is released when it is disabled; without a
// render module (a run that draws nothing) it logs and does nothing.
//
// CameraDepthNormalHelper: while enabled its camera's depth-texture mode is `depthMode` (default depth plus
// normals); disabled, none. A camera drawing into a render texture in the DepthNormals mode also draws its
// view-space normals (Camera::DepthNormalsTexture(), the encoding in engine/render/Camera.h).
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Camera.h"
#include "engine/render/Handles.h"

namespace Orvel::GameGraphics {

class DepthCamera final : public engine::Component {
    ENGINE_TYPE(DepthCamera, engine::Component)

public:
    static constexpr const char* targetDepthName = "_DepthTexture";

    engine::Handle<engine::render::Camera> camera;
    engine::render::TextureHandle targetDepth;

    void OnEnabled() override;
    static void DescribeFields(engine::FieldTable<DepthCamera>&) {}
};

class CameraDepthNormalHelper final : public engine::Component {
    ENGINE_TYPE(CameraDepthNormalHelper, engine::Component)

public:
    engine::render::DepthTextureMode depthMode = engine::render::DepthTextureMode::DepthNormals;

    void OnEnabled() override;
    void OnDisabled() override;
    static void DescribeFields(engine::FieldTable<CameraDepthNormalHelper>& f) {
        f.Field("depthMode", &CameraDepthNormalHelper::depthMode);
    }
};

}  // namespace Orvel::GameGraphics
