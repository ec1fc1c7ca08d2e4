#pragma once
// A perspective camera: it draws the scene from its object's pose (looking along the object's forward, +z)
// into the screen or into a render texture, in ascending `depth` order among cameras.
//
// Aspect: 0 (the default) follows the target (the render texture, else the screen) times the viewport; any
// other value is used as set. The viewport is normalised to the target (0..1, origin bottom-left).
// Main camera: Camera::Main(runtime) is the first enabled camera, in scene order, whose `main` flag is set.
// Render texture: SetTargetTexture() with a texture from RenderModule::CreateRenderTexture(); the camera then
// clears it to its background colour (usually Color::Clear() for a photo) and draws into it; the depth of
// that pass is readable as DepthTexture() when `depthTexture` is requested (cameras drawing to the screen
// have no depth texture: every render target carries one, the screen does not).
// Culling: only objects whose layer bit is set in `cullingMask` are drawn (all layers by default).
// Copies: every setting is a field, so Instantiate copies a camera completely (the copy shares the target).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Mat4.h"
#include "engine/physics/ScreenRay.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Handles.h"
#include "engine/render/RenderFields.h"

namespace engine::render {

enum class CameraClear : std::uint8_t { SolidColor, DepthOnly, Nothing };

// What a camera drawing into a render texture makes readable besides its colour: nothing, the depth of the
// pass, or the depth plus the view-space normals. In the DepthNormals mode the pass's opaque meshes are drawn
// a second time into the target's normals texture (DepthNormalsTexture()): each pixel holds the surface's
// unit normal in the camera's frame (x right, y up, z towards the camera) as rgb = n * 0.5 + 0.5 with alpha
// 1, so a face turned to the camera reads (128, 128, 255); pixels with no surface stay (0, 0, 0, 0). A
// camera drawing to the screen, or into a depth-only target, has neither texture.
enum class DepthTextureMode : std::uint8_t { None, Depth, DepthNormals };

class Camera : public Component {
    ENGINE_TYPE(Camera, Component)

public:
    static Camera* Main(Runtime& runtime);

    void OnEnabled() override;
    void OnDisabled() override;

    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float n) { near_ = n; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float f) { far_ = f; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    CameraClear ClearFlags() const { return clear_; }
    void SetClearFlags(CameraClear c) { clear_ = c; }
    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    bool IsMain() const { return main_; }
    void SetMain(bool main) { main_ = main; }
    std::int32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::int32_t mask) { cullingMask_ = mask; }
    bool DrawsLayer(int layer) const { return (static_cast<std::uint32_t>(cullingMask_) >> layer) & 1u; }
    // Normalised to the target.
    Vec2 ViewportPosition() const { return viewportPosition_; }
    Vec2 ViewportSize() const { return viewportSize_; }
    void SetViewport(Vec2 position, Vec2 size) {
        viewportPosition_ = position;
        viewportSize_ = size;
    }

    // 0: automatic.
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }
    float Aspect() const;

    TextureHandle TargetTexture() const { return target_; }
    void SetTargetTexture(TextureHandle target) { target_ = target; }
    bool DepthTextureRequested() const { return depthMode_ != DepthTextureMode::None; }
    void SetDepthTextureRequested(bool on) {
        depthMode_ = on ? DepthTextureMode::Depth : DepthTextureMode::None;
    }
    DepthTextureMode DepthMode() const { return depthMode_; }
    void SetDepthMode(DepthTextureMode mode) { depthMode_ = mode; }
    // The depth of the last pass into the target texture; none without a target or a request.
    TextureHandle DepthTexture() const;
    // The normals of the last pass into the target texture (made on first call); none unless the mode is
    // DepthNormals and the target has colour.
    TextureHandle DepthNormalsTexture() const;

    // Target size in pixels (the render texture's, else the screen's) and the viewport in those pixels.
    Vec2 TargetSize() const;
    Viewport PixelRect() const;

    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;
    // The projection as the backend's shaders take it, for drawing to the screen or into a render texture.
    // The GL backend's clip space is the engine's and its render textures are stored bottom-up like the
    // screen, so the matrix comes back unchanged either way; a backend with top-down targets flips y here.
    static Mat4 GpuProjectionMatrix(const Mat4& projection, bool renderIntoTexture);

    // Screen points are pixels of the target (origin bottom-left, y up); z is the distance in front of the
    // camera along its forward axis.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    // The same with the viewport as 0..1.
    Vec3 WorldToViewportPoint(Vec3 world) const;

    static void DescribeFields(FieldTable<Camera>& f);

private:
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    Color background_{0.19f, 0.3f, 0.47f, 1};
    CameraClear clear_ = CameraClear::SolidColor;
    float depth_ = 0;
    bool main_ = false;
    std::int32_t cullingMask_ = -1;
    Vec2 viewportPosition_{0, 0};
    Vec2 viewportSize_{1, 1};
    float aspect_ = 0;
    TextureHandle target_;
    DepthTextureMode depthMode_ = DepthTextureMode::None;
};

}  // namespace engine::render

WC_ENUM_NAMES(engine::render::CameraClear, {engine::render::CameraClear::SolidColor, "SolidColor"},
              {engine::render::CameraClear::DepthOnly, "DepthOnly"},
              {engine::render::CameraClear::Nothing, "Nothing"});
WC_ENUM_NAMES(engine::render::DepthTextureMode, {engine::render::DepthTextureMode::None, "None"},
              {engine::render::DepthTextureMode::Depth, "Depth"},
              {engine::render::DepthTextureMode::DepthNormals, "DepthNormals"});
