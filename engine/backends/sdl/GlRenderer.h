#pragma once
// Draws a RenderFrame with OpenGL 3.3 core (see RenderFrame.h for the order of drawing). Needs a current GL
// context (SdlWindow provides one). Meshes and textures are uploaded from RenderAssets the first time a draw
// names them and again when their version changes; released assets are freed at the start of the next
// frame. Render targets get a framebuffer with a colour texture (RGBA8) and a depth texture (24 bit), or the
// depth texture alone (depth-only targets, whose colour handle then samples as that depth); a normals
// texture gets a framebuffer of its own with a depth renderbuffer, so the normals pass leaves the camera's
// depth as its main pass wrote it.
// Steady-state frames allocate nothing: the vertex scratch buffers keep their capacity.
//
// Draw calls follow the frame's DrawPlan (engine/render/DrawPlan.h) one to one: a mesh batch is one
// instanced draw whose per-instance model and normal matrices come from a stream buffer filled once per
// camera pass. GL state (program, vertex array, texture, blending, depth, culling) goes through a filter
// that skips calls which would change nothing; the filter forgets what it knew at the start of every frame,
// since the debug GUI draws with GL between frames. Stats() counts the last frame's draws, the state
// changes that reached GL and the triangles drawn.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawPlan.h"
#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace engine::sdl {

class GlRenderer {
public:
    // Compiles every shader variant up front (this is the warm-up); throws std::runtime_error on failure.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the default framebuffer of `screenWidth` x `screenHeight` pixels (and any render targets).
    void Render(const render::RenderFrame& frame, render::RenderAssets& assets, int screenWidth,
                int screenHeight);

    // Reads the default framebuffer as the last Render left it (call before swapping) or a render target;
    // bottom row first. Before any Render the screen reads as empty.
    render::Image ReadScreen() const;
    // Where the screen sits in the window: Render draws the screen into this rectangle of the drawable
    // (pixels, origin bottom-left) and clears the rest (the bars) to black; ReadScreen then reads the whole
    // drawable, bars included, as the player sees it. Unset, the screen is the whole drawable.
    void SetWindowView(int viewX, int viewY, int drawableWidth, int drawableHeight);
    // A render target's colour or a normals texture (Camera.h); throws std::invalid_argument for anything
    // else, a depth-only target included (it has no colour: ReadDepth reads it).
    render::Image ReadTarget(render::TextureHandle target, const render::RenderAssets& assets);
    // A render target's depth buffer as the last pass left it: width x height values in 0..1 (1: nothing
    // drawn), bottom row first. Throws std::invalid_argument when `target` is not a render target.
    std::vector<float> ReadDepth(render::TextureHandle target, const render::RenderAssets& assets);
    // Writes the current screen contents as a PNG; throws std::runtime_error naming the file on failure.
    void SaveScreenshot(const std::string& path) const;

    const render::RenderStats& Stats() const { return stats_; }
    int ViewX() const { return viewX_; }
    int ViewY() const { return viewY_; }
    // The drawable's size given with the window view; 0 while the screen is the whole drawable.
    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }

    // Draws every variant of the collection once, off screen and with nothing visible (a degenerate triangle
    // through that variant's program and state), so drivers that compile lazily (Mesa does) do it now.
    // Returns the number of variants drawn; unknown shader names are skipped.
    int WarmUp(const render::ShaderVariantCollection& collection);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint32_t version = 0;
    };
    struct GpuTexture {
        GLuint texture = 0;
        GLuint framebuffer = 0;  // render targets and normals textures
        GLuint depthBuffer = 0;  // normals textures: the depth of the normals pass
        uint32_t version = 0;
    };
    struct MeshProgram {
        GLuint program = 0;
        GLint viewProjection, color, color2, twoTone, emission, lightDirection, lightColor, ambient,
            cameraPosition, glowStrength, radiusInner, cutoff, mainTex;
    };
    struct UiVertex {
        float x, y, z, u, v, r, g, b, a, lx, ly, method, amount, fromEnd, desaturate;
    };
    struct ParticleVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    // One instance of a mesh batch: its model matrix and the matrix its normals take (both column-major).
    struct Instance {
        float model[16];
        float normal[9];
    };
    // What GL is known to hold; unknown values never match, so the first call always goes through.
    static constexpr GLuint kUnknownName = ~0u;
    struct KnownState {
        GLuint program = kUnknownName, vao = kUnknownName, texture = kUnknownName;
        int blend = -1, depthTest = -1, cull = -1, depthMask = -1, blendMode = -1;
        GLenum depthFunc = 0;
    };
    enum class BlendMode { Alpha, Additive };
    struct PassUniforms {
        const render::CameraPass* pass;
        Mat4 viewProjection;
        Vec3 cameraPosition;
    };

    const GpuMesh* Mesh(render::MeshHandle handle, const render::RenderAssets& assets);
    GLuint Texture(render::TextureHandle handle, const render::RenderAssets& assets);
    GLuint Framebuffer(render::TextureHandle target, const render::RenderAssets& assets);
    GLuint NormalsFramebuffer(render::TextureHandle normals, const render::RenderAssets& assets);
    void FreeReleased(render::RenderAssets& assets);

    void DrawCamera(const render::CameraPass& pass, const render::PassPlan& plan,
                    render::RenderAssets& assets, int screenWidth, int screenHeight);
    void UploadInstances(const render::CameraPass& pass, const render::PassPlan& plan,
                         const render::RenderAssets& assets);
    void DrawMeshBatch(const render::MeshBatch& batch, const PassUniforms& pass,
                       const render::RenderAssets& assets);
    void DrawInstances(const GpuMesh& mesh, const render::MeshBatch& batch);
    void DrawNormals(const render::CameraPass& pass, const render::PassPlan& plan,
                     const PassUniforms& uniforms, const render::RenderAssets& assets);
    void DrawParticles(const render::CameraPass& pass, const render::PassPlan& plan,
                       const Mat4& viewProjection, const render::RenderAssets& assets);
    void AppendUiQuad(const render::UiQuad& q, const Mat4* model);
    void EnsureQuadIndices(size_t quads);
    void FlushUi(const Mat4& transform, const std::vector<render::QuadBatch>& batches,
                 const render::RenderAssets& assets);

    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vao);
    void BindTexture(GLuint texture);
    void SetCapability(GLenum capability, int& known, bool on);
    void SetDepthFunc(GLenum func);
    void SetDepthMask(bool write);
    void SetBlend(BlendMode mode);

    MeshProgram meshPrograms_[4]{};  // lit, unlit, glow, crack
    // Per mesh program, within one frame: the pass whose camera uniforms it holds, the material whose
    // properties it holds (set: whether any material was loaded yet, since null is plain white).
    const render::CameraPass* programPass_[4]{};
    const render::Material* programMaterial_[4]{};
    bool programMaterialSet_[4]{};
    GLuint normalsProgram_ = 0;
    GLint normalsViewProjection_ = -1, normalsViewRotation_ = -1;
    GLuint particleProgram_ = 0, uiProgram_ = 0;
    GLint particleViewProjection_ = -1, particleColor_ = -1, uiTransform_ = -1;
    GLuint uiVao_ = 0, uiVbo_ = 0, quadIbo_ = 0, particleVao_ = 0, particleVbo_ = 0, instanceVbo_ = 0;
    size_t quadIndexCapacity_ = 0;
    GLuint white_ = 0, dot_ = 0;
    GLuint emptyVao_ = 0;  // warm-up draws: no attributes, every vertex at the default (0, 0, 0, 1)

    std::unordered_map<uint32_t, GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    std::vector<uint32_t> releasedMeshes_, releasedTextures_;
    std::vector<const render::CameraPass*> cameraOrder_;
    render::DrawPlan ownPlan_;  // for frames handed over unplanned
    std::vector<Instance> instances_;
    std::vector<UiVertex> uiVertices_;
    std::vector<ParticleVertex> particleVertices_;
    KnownState state_;
    render::RenderStats stats_;
    int screenWidth_ = 0, screenHeight_ = 0;  // of the last Render
    int viewX_ = 0, viewY_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;  // 0: the screen is the drawable
};

}  // namespace engine::sdl
