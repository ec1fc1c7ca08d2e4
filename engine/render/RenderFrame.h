#pragma once
// The per-frame draw list: everything a renderer draws in one frame, filled by the camera, mesh-renderer,
// particle and UI components and consumed by a backend (the GL renderer; headless runs fill it and drop it).
//
// Order of drawing: camera passes by ascending `depth` (passes into render targets usually come first), each
// one clearing its target, then its meshes (opaque, each further material drawn again over the first as an
// overlay pass, alpha blended, depth equal), its world-space UI quads, its particles (depth-tested, not
// written); then the screen-space canvases over the screen, by ascending sorting order, each canvas's quads
// in the order they were added (later on top).
//
// Batching: Plan() decides which GL draw calls the frame takes (DrawPlan.h); the render module plans every
// frame it builds, after the last addition, so headless runs count the draws the window would issue. A frame
// that was not planned (or was changed since) is planned by the renderer itself.
//
// Reuse: Reset() keeps every vector's capacity (the nested ones too), so a frame in steady play allocates
// nothing. Materials are referred to, not copied: they must live until the frame is rendered.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/DrawPlan.h"
#include "engine/render/Handles.h"
#include "engine/render/Material.h"
#include "engine/render/Rect.h"
#include "engine/render/TextLayout.h"

namespace engine::render {

struct DirectionalLight {
    Vec3 direction = Vec3{0.3f, -1.f, 0.5f}.Normalized();  // the way the light travels
    Color color = Color::White();
    float intensity = 1;
};

struct MeshDraw {
    static constexpr size_t kMaxMaterials = 4;
    MeshHandle mesh;
    Mat4 model;
    std::array<const Material*, kMaxMaterials> materials{};
    uint8_t materialCount = 0;

    void AddMaterial(const Material* m) {
        if (materialCount < kMaxMaterials) {
            materials[materialCount++] = m;
        }
    }
};

enum class ParticleBlend { Additive, Alpha };

// A camera-facing square of `size` world units, centred on `position`, rotated by `rotation` degrees about
// the view axis. No texture means a soft round dot.
struct ParticleQuad {
    Vec3 position;
    float size = 1;
    float rotation = 0;
    Color color = Color::White();
    TextureHandle texture;
    ParticleBlend blend = ParticleBlend::Alpha;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A textured rectangle of a canvas. Fill: Horizontal and Vertical keep the first `fillAmount` of the rect
// from the left/bottom (from the right/top when `fillFromEnd`); Radial360 keeps a pie slice starting at the
// top, clockwise unless `fillFromEnd`. `desaturate` mixes the colour towards its grey (UI/Desaturate).
// No texture means plain white (a coloured rectangle).
struct UiQuad {
    Rect rect;
    Rect uv{0, 0, 1, 1};
    TextureHandle texture;
    Color color = Color::White();
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    bool fillFromEnd = false;
    float desaturate = 0;
};

// A UI quad on a plane in the world: `quad.rect` is in the plane's local units, `model` places the plane.
struct WorldQuad {
    Mat4 model;
    UiQuad quad;
};

struct CameraPass {
    TextureHandle target;  // none: the screen; otherwise a render target of RenderAssets
    // A NormalsTarget of `target`: the opaque meshes are drawn again into it as view-space normals
    // (Camera.h, DepthTextureMode); none: no normals pass.
    TextureHandle normalsTarget;
    float depth = 0;
    Rect viewport{0, 0, 1, 1};  // normalised to the target
    bool clearColor = true;
    bool clearDepth = true;
    Color background = Color::Black();  // a render target usually clears to Color::Clear()
    Mat4 view;
    Mat4 projection;
    DirectionalLight light;
    Color ambient{0.35f, 0.35f, 0.4f, 1};
    std::vector<MeshDraw> meshes;
    std::vector<WorldQuad> worldQuads;
    std::vector<ParticleQuad> particles;
};

struct Canvas {
    int sortingOrder = 0;
    std::vector<UiQuad> quads;
};

class RenderFrame {
public:
    void Reset();

    CameraPass& AddCamera();
    Canvas& AddCanvas(int sortingOrder);

    std::span<CameraPass> Cameras() { return {cameras_.data(), cameraCount_}; }
    std::span<const CameraPass> Cameras() const { return {cameras_.data(), cameraCount_}; }
    std::span<Canvas> Canvases() { return {canvases_.data(), canvasCount_}; }
    std::span<const Canvas> Canvases() const { return {canvases_.data(), canvasCount_}; }

    // The passes by ascending depth and the canvases by ascending sorting order (stable: equal keys keep
    // the order they were added in), as pointers into this frame.
    void SortedCameras(std::vector<const CameraPass*>& out) const;
    void SortedCanvases(std::vector<const Canvas*>& out) const;

    Vec2 screenSize;  // pixels, set by whoever fills the frame (the window's drawable size)

    // Plans the frame as it stands now; Reset(), AddCamera() and AddCanvas() drop the plan.
    void Plan(const RenderAssets& assets);
    // Null when the frame was not planned since it last changed shape.
    const DrawPlan* Planned() const { return planned_ ? &plan_ : nullptr; }

private:
    DrawPlan plan_;
    bool planned_ = false;
    std::vector<CameraPass> cameras_;
    std::vector<Canvas> canvases_;
    size_t cameraCount_ = 0;
    size_t canvasCount_ = 0;
};

// Appends a laid-out text as quads from the atlas texture.
void AppendText(std::vector<UiQuad>& quads, const TextLayoutResult& text, TextureHandle atlasTexture,
                float desaturate = 0);

}  // namespace engine::render
