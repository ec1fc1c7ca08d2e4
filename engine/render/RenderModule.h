#pragma once
// The render module (phase 9): builds the frame's draw list from the scene's enabled cameras, light, mesh
// renderers and any registered contributors (the UI and particle drawers), then hands it to the backend.
//
// Modes: the window build gives the module the GL backend; headless runs give it the headless backend (the
// default). Phase 9 does not run headless, so nothing is built or drawn there; tests (and tools) that want
// the draw list call BuildFrame() themselves and read Frame(). The module is meant to be added in every mode:
// cameras, lights and renderers register with it, and Camera::Main() and screen rays work headless too.
//
// Steady state allocates nothing: the frame keeps its vectors' capacity, renderers register and unregister
// only when enabled or disabled, and primitive meshes are added to the assets once, on first use.
//
// Round primitives are listed at the level of detail their size on screen calls for (PrimitiveDetail.h),
// chosen per camera pass: a far crowd of figures takes coarse meshes, a close-up the full one. A mesh set
// with SetMesh is always drawn as it is.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/RuntimeFwd.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace engine::render {

class Camera;
class Light;
class MeshRenderer;
class RenderModule;

// Adds draws of its own to every frame (after the cameras' meshes are listed): world quads and particles
// to the camera passes, canvases over the screen.
class FrameContributor {
public:
    virtual ~FrameContributor() = default;
    virtual void Contribute(Runtime& runtime, RenderModule& module, RenderFrame& frame) = 0;
};

class RenderModule final : public EngineModule {
public:
    // Null: the headless backend.
    explicit RenderModule(std::unique_ptr<RenderBackend> backend = nullptr);
    ~RenderModule() override;

    // The module of the runtime, or null when none was added.
    static RenderModule* Of(Runtime& runtime);

    std::string_view ModuleName() const override { return "render"; }
    void OnAttached(Runtime& runtime) override;
    void OnRender(Runtime& runtime) override;

    void BuildFrame(Runtime& runtime);
    const RenderFrame& Frame() const { return frame_; }
    RenderAssets& Assets() { return assets_; }
    const RenderAssets& Assets() const { return assets_; }
    RenderBackend& Backend() { return *backend_; }
    int WarmUp(const ShaderVariantCollection& collection) { return backend_->WarmUp(collection); }

    // The built-in mesh at a level of detail (Primitives.h), added to the assets on first use.
    MeshHandle PrimitiveMesh(PrimitiveType type, int level = 0);
    // A render target with depth (see RenderAssets::AddRenderTarget); the caller releases it.
    TextureHandle CreateRenderTexture(int width, int height) {
        return assets_.AddRenderTarget(width, height);
    }
    // A depth-only render target (see RenderAssets::AddDepthRenderTarget); the caller releases it.
    TextureHandle CreateDepthRenderTexture(int width, int height) {
        return assets_.AddDepthRenderTarget(width, height);
    }
    // The UI font (DejaVu Sans baked at 48 px) and its atlas texture, loaded on first use. Throws
    // std::runtime_error naming the font file when it cannot be read.
    const GlyphAtlas& Font();
    TextureHandle FontTexture();

    // --- registration (components call these when enabled / disabled) ------------------------------------
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Light& light);
    void Unregister(Light& light);
    void Register(MeshRenderer& renderer);
    void Unregister(MeshRenderer& renderer);
    void AddContributor(FrameContributor& contributor);
    void RemoveContributor(FrameContributor& contributor);

    // Enabled ones in scene order.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }

private:
    void FillPass(Runtime& runtime, const Camera& camera, CameraPass& pass);

    std::unique_ptr<RenderBackend> backend_;
    RenderAssets assets_;
    RenderFrame frame_;
    std::array<std::array<MeshHandle, kPrimitiveDetailLevels>, 5> primitives_{};
    std::optional<GlyphAtlas> font_;
    TextureHandle fontTexture_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<FrameContributor*> contributors_;
};

}  // namespace engine::render
