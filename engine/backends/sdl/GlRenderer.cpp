/*
 * Draws a render frame with OpenGL, following a draw plan that lists its batches in order. Render
 * walks the cameras and then the screen canvases; a camera uploads its instances once and draws
 * opaque batches, overlays, world quads, particles and, if asked, a normals texture. Meshes,
 * textures and framebuffers are created on first use from the asset entries and kept by handle id
 * until the assets release them. State changes pass through a filter that remembers what was last
 * set, so code that calls GL directly has to correct state_. The GL context must be current
 * throughout.
 */
#include "engine/backends/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <stdexcept>

#include "engine/backends/sdl/GlShaders.h"

namespace engine::sdl {
namespace {

using render::ShaderKind;

// The indices follow the order of the defines and names arrays in the constructor, so a new mesh
// shader needs a matching entry in both places.
int MeshProgramIndex(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Unlit:
            return 1;
        case ShaderKind::Glow:
            return 2;
        case ShaderKind::Crack:
            return 3;
        default:
            return 0;  // Lit, and anything else drawn on a mesh
    }
}

// Passing null pixels only allocates storage, which is how render targets get theirs. The new
// texture stays bound without BindTexture knowing, so callers that run during a frame reset
// state_.texture.
GLuint MakeTexture(int width, int height, const void* rgba, render::TextureFilter filter,
                   render::TextureWrap wrap) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint f = filter == render::TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint w = wrap == render::TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // No mipmaps are made, and GL's default minifying filter expects them; without this line the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    return t;
}

// Writes into the bound vertex array and takes its data from the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound beforehand.
void SetVertexAttribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

void SetColor(GLint location, Color c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

}  // namespace

GlRenderer::GlRenderer() {
    const char* defines[4] = {"#define MODE_LIT\n", "#define MODE_UNLIT\n", "#define MODE_GLOW\n",
                              "#define MODE_CRACK\n"};
    const char* names[4] = {"Lit", "Unlit", "Glow", "Crack"};
    for (int i = 0; i < 4; ++i) {
        MeshProgram& p = meshPrograms_[i];
        p.program = BuildProgram(names[i], defines[i], kMeshVertexShader, kMeshFragmentShader);
        const auto u = [&](const char* n) { return glGetUniformLocation(p.program, n); };
        p.viewProjection = u("u_viewProjection");
        p.color = u("u_color");
        p.color2 = u("u_color2");
        p.twoTone = u("u_twoTone");
        p.emission = u("u_emission");
        p.lightDirection = u("u_lightDirection");
        p.lightColor = u("u_lightColor");
        p.ambient = u("u_ambient");
        p.cameraPosition = u("u_cameraPosition");
        p.glowStrength = u("u_glowStrength");
        p.radiusInner = u("u_radiusInner");
        p.cutoff = u("u_cutoff");
        p.mainTex = u("u_mainTex");
        // glUniform writes to the program in use, so it is bound first. The sampler keeps unit 0
        // from here on, the unit Render activates.
        glUseProgram(p.program);
        glUniform1i(p.mainTex, 0);
    }
    normalsProgram_ = BuildProgram("Normals", "", kMeshVertexShader, kNormalsFragmentShader);
    normalsViewProjection_ = glGetUniformLocation(normalsProgram_, "u_viewProjection");
    normalsViewRotation_ = glGetUniformLocation(normalsProgram_, "u_viewRotation");
    particleProgram_ = BuildProgram("Particles", "", kParticleVertexShader, kParticleFragmentShader);
    particleViewProjection_ = glGetUniformLocation(particleProgram_, "u_viewProjection");
    particleColor_ = glGetUniformLocation(particleProgram_, "u_color");
    uiProgram_ = BuildProgram("UI", "", kUiVertexShader, kUiFragmentShader);
    uiTransform_ = glGetUniformLocation(uiProgram_, "u_transform");
    glUseProgram(uiProgram_);
    glUniform1i(glGetUniformLocation(uiProgram_, "u_mainTex"), 0);
    glUseProgram(0);
    glGenBuffers(1, &instanceVbo_);

    const uint8_t white[4] = {255, 255, 255, 255};
    // One white pixel, bound where no texture is given or found, so the shaders can sample without
    // a special case.
    white_ = MakeTexture(1, 1, white, render::TextureFilter::Nearest, render::TextureWrap::Clamp);
    // The default particle: a soft round dot.
    constexpr int kDot = 32;
    // Colour stays white across the whole image and only alpha falls off, so linear filtering
    // cannot pull a dark fringe into the edge.
    std::vector<uint8_t> dot(kDot * kDot * 4, 255);
    for (int y = 0; y < kDot; ++y) {
        for (int x = 0; x < kDot; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1,
                        dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
            // Squaring softens the rim: beside the centre, at (15, 15), the falloff is about 0.956
            // and alpha 232; corners lie beyond distance 1 and clamp to 0.
            const float falloff = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            dot[static_cast<size_t>(y * kDot + x) * 4 + 3] = static_cast<uint8_t>(falloff * falloff * 255);
        }
    }
    dot_ = MakeTexture(kDot, kDot, dot.data(), render::TextureFilter::Linear, render::TextureWrap::Clamp);

    glGenBuffers(1, &quadIbo_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    // The attribute layout is recorded once here, so later draws only bind the vertex array and
    // refill the buffer.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    constexpr GLsizei kUiStride = sizeof(UiVertex);
    SetVertexAttribute(0, 3, kUiStride, offsetof(UiVertex, x));
    SetVertexAttribute(1, 2, kUiStride, offsetof(UiVertex, u));
    SetVertexAttribute(2, 4, kUiStride, offsetof(UiVertex, r));
    SetVertexAttribute(3, 2, kUiStride, offsetof(UiVertex, lx));
    SetVertexAttribute(4, 4, kUiStride, offsetof(UiVertex, method));
    // The element binding is part of the vertex array, so it must be set while that array is
    // bound. Both quad arrays share quadIbo_, and growing it keeps the same buffer name, so they
    // stay valid.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    constexpr GLsizei kParticleStride = sizeof(ParticleVertex);
    SetVertexAttribute(0, 3, kParticleStride, offsetof(ParticleVertex, x));
    SetVertexAttribute(1, 2, kParticleStride, offsetof(ParticleVertex, u));
    SetVertexAttribute(2, 4, kParticleStride, offsetof(ParticleVertex, r));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBindVertexArray(0);
    EnsureQuadIndices(1024);
}

// Needs the GL context to be current still. GL ignores the name 0 here, so objects that were never
// made, such as emptyVao_ without a WarmUp, need no check.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) {
        glDeleteTextures(1, &t.texture);
        if (t.framebuffer != 0) {
            glDeleteFramebuffers(1, &t.framebuffer);
        }
        if (t.depthBuffer != 0) {
            glDeleteRenderbuffers(1, &t.depthBuffer);
        }
    }
    for (MeshProgram& p : meshPrograms_) {
        glDeleteProgram(p.program);
    }
    glDeleteProgram(normalsProgram_);
    glDeleteProgram(particleProgram_);
    glDeleteProgram(uiProgram_);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &dot_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteBuffers(1, &instanceVbo_);
}

// Fills one index buffer for quads of four consecutive vertices, good for any vertex buffer laid
// out that way. Growing leaves quadIbo_ on the array-buffer binding, so callers bind their own
// vertex buffer after this call, not before.
void GlRenderer::EnsureQuadIndices(size_t quads) {
    if (quads <= quadIndexCapacity_) {
        return;
    }
    // At least doubles, so a slowly growing count does not upload each frame: 1025 quads after
    // 1024 give room for 2048.
    quads = std::max(quads, quadIndexCapacity_ * 2);
    std::vector<uint32_t> indices(quads * 6);
    for (uint32_t q = 0; q < quads; ++q) {
        const uint32_t v = q * 4;
        // Two triangles over the corners in ring order: quad 1 gives 4, 5, 6 and 4, 6, 7.
        const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
    }
    // Filled through the array-buffer binding: the element binding belongs to whichever VAO is bound.
    glBindBuffer(GL_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    quadIndexCapacity_ = quads;
}

// Gives the GPU copy of a mesh and uploads it when the asset's version has moved on, or returns
// null for a handle the assets do not know. The upload binds its own vertex array and buffers, so
// UploadInstances runs it ahead of the draws.
const GlRenderer::GpuMesh* GlRenderer::Mesh(render::MeshHandle handle, const render::RenderAssets& assets) {
    const render::MeshEntry* entry = assets.FindMesh(handle);
    if (entry == nullptr) {
        return nullptr;
    }
    GpuMesh& m = meshes_[handle.id];
    if (m.version == entry->version) {
        return &m;
    }
    const render::MeshData& d = entry->data;
    std::vector<float> interleaved;
    interleaved.reserve(d.positions.size() * 8);
    for (size_t i = 0; i < d.positions.size(); ++i) {
        // Missing normals point up and missing uvs take the default, so the layout keeps eight
        // floats per vertex.
        const Vec3 n = i < d.normals.size() ? d.normals[i] : Vec3::Up();
        const Vec2 uv = i < d.uvs.size() ? d.uvs[i] : Vec2{};
        interleaved.insert(interleaved.end(),
                           {d.positions[i].x, d.positions[i].y, d.positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    if (m.vao == 0) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
                 d.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei kStride = 8 * sizeof(float);
    SetVertexAttribute(0, 3, kStride, 0);
    SetVertexAttribute(1, 3, kStride, 3 * sizeof(float));
    SetVertexAttribute(2, 2, kStride, 6 * sizeof(float));
    // Per instance (DrawMeshBatch points them into the instance buffer): the model matrix, 3-6, and the
    // normal matrix, 7-9, one column each.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // The direct binds above bypassed BindVertexArray; without this the filter could skip a bind
    // that is needed.
    state_.vao = 0;
    m.indexCount = static_cast<GLsizei>(d.indices.size());
    m.version = entry->version;
    return &m;
}

// Builds a render target's textures and framebuffer on first use and returns the stored one
// afterwards. 0 means the handle is no render target; as 0 is also the window's framebuffer,
// callers that draw or read test for it.
GLuint GlRenderer::Framebuffer(render::TextureHandle target, const render::RenderAssets& assets) {
    const render::TextureEntry* entry = assets.FindTexture(target);
    if (entry == nullptr || entry->kind != render::TextureKind::RenderTarget) {
        return 0;
    }
    GpuTexture& color = textures_[target.id];
    if (color.framebuffer != 0) {
        return color.framebuffer;
    }
    // The texture binds below go past BindTexture, so the remembered name no longer holds.
    state_.texture = kUnknownName;
    if (!entry->depthOnly) {
        color.texture =
            MakeTexture(entry->width, entry->height, nullptr, entry->filter, render::TextureWrap::Clamp);
    }
    color.version = entry->version;
    // The depth texture is stored under its own handle id, which lets Texture serve it for
    // sampling. color is used again after this insertion, so textures_ has to keep references
    // valid when it grows.
    GpuTexture& depth = textures_[entry->depth.id];
    glGenTextures(1, &depth.texture);
    glBindTexture(GL_TEXTURE_2D, depth.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, entry->width, entry->height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    depth.version = 1;
    glGenFramebuffers(1, &color.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, color.framebuffer);
    if (entry->depthOnly) {
        // With no colour attachment, the draw and read buffers must be none or GL 3.3 reports the
        // framebuffer incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.texture, 0);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        throw std::runtime_error("render target " + std::to_string(target.id) + " (" +
                                 std::to_string(entry->width) + "x" + std::to_string(entry->height) +
                                 "): framebuffer incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return color.framebuffer;
}

// Like Framebuffer, but for normals. Its depth goes into a renderbuffer, since it serves only the
// depth test and is not sampled.
GLuint GlRenderer::NormalsFramebuffer(render::TextureHandle normals, const render::RenderAssets& assets) {
    const render::TextureEntry* entry = assets.FindTexture(normals);
    if (entry == nullptr || entry->kind != render::TextureKind::NormalsTarget) {
        return 0;
    }
    GpuTexture& n = textures_[normals.id];
    if (n.framebuffer != 0) {
        return n.framebuffer;
    }
    state_.texture = kUnknownName;
    n.texture = MakeTexture(entry->width, entry->height, nullptr, entry->filter, render::TextureWrap::Clamp);
    n.version = entry->version;
    glGenRenderbuffers(1, &n.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, n.depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, entry->width, entry->height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &n.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, n.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, n.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, n.depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        throw std::runtime_error("normals texture " + std::to_string(normals.id) + " (" +
                                 std::to_string(entry->width) + "x" + std::to_string(entry->height) +
                                 "): framebuffer incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return n.framebuffer;
}

// Resolves a handle to a GL texture to sample, and falls back to white_ for an unknown handle or
// an empty image. Targets are built here if nothing has drawn into them yet.
GLuint GlRenderer::Texture(render::TextureHandle handle, const render::RenderAssets& assets) {
    const render::TextureEntry* entry = assets.FindTexture(handle);
    if (entry == nullptr) {
        return white_;
    }
    switch (entry->kind) {
        case render::TextureKind::RenderTarget:
            Framebuffer(handle, assets);
            // A depth-only target samples as its depth.
            return textures_[entry->depthOnly ? entry->depth.id : handle.id].texture;
        case render::TextureKind::NormalsTarget:
            NormalsFramebuffer(handle, assets);
            return textures_[handle.id].texture;
        case render::TextureKind::DepthTarget:
            // A depth texture has no framebuffer of its own; it comes into being with its colour
            // target's.
            Framebuffer(entry->colorTarget, assets);
            return textures_[handle.id].texture;
        case render::TextureKind::Image:
            break;
    }
    if (entry->image.Empty()) {
        return white_;
    }
    GpuTexture& t = textures_[handle.id];
    if (t.version != entry->version) {
        if (t.texture != 0) {
            glDeleteTextures(1, &t.texture);
        }
        t.texture = MakeTexture(entry->image.width, entry->image.height, entry->image.rgba.data(),
                                entry->filter, entry->wrap);
        // MakeTexture bound the new texture directly, and GL may hand out the deleted name again,
        // so a remembered name could match wrongly.
        state_.texture = kUnknownName;
        t.version = entry->version;
    }
    return t.texture;
}

// Frees the GL objects of assets given up since the last call. It runs near the start of Render,
// before anything is drawn; ids that were never uploaded are simply not found.
void GlRenderer::FreeReleased(render::RenderAssets& assets) {
    assets.TakeReleased(releasedMeshes_, releasedTextures_);
    for (uint32_t id : releasedMeshes_) {
        if (auto it = meshes_.find(id); it != meshes_.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            meshes_.erase(it);
        }
    }
    for (uint32_t id : releasedTextures_) {
        if (auto it = textures_.find(id); it != textures_.end()) {
            glDeleteTextures(1, &it->second.texture);
            if (it->second.framebuffer != 0) {
                glDeleteFramebuffers(1, &it->second.framebuffer);
            }
            if (it->second.depthBuffer != 0) {
                glDeleteRenderbuffers(1, &it->second.depthBuffer);
            }
            textures_.erase(it);
        }
    }
}

// Draws the cameras in sorted order and the canvases last, so that the UI covers them. The screen
// size is that of the view within the window, which can be smaller than the drawable set by
// SetWindowView.
void GlRenderer::Render(const render::RenderFrame& frame, render::RenderAssets& assets, int screenWidth,
                        int screenHeight) {
    stats_ = {};
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    // Whoever drew since the last frame (the debug GUI) left GL's state as it liked: nothing is assumed.
    state_ = {};
    for (size_t i = 0; i < std::size(meshPrograms_); ++i) {
        // The uniform caches compare addresses only. A material may have been edited, or another
        // pass may sit at the same address, so both start empty each frame; the extra flag is
        // needed because null is itself a valid material.
        programMaterial_[i] = nullptr;
        programMaterialSet_[i] = false;
        programPass_[i] = nullptr;
    }
    glActiveTexture(GL_TEXTURE0);
    FreeReleased(assets);
    const render::DrawPlan* plan = frame.Planned();
    if (plan == nullptr) {
        render::PlanDraws(frame, assets, ownPlan_);
        plan = &ownPlan_;
    }
    // Clears the whole drawable to black, so that the bars beside a smaller view hold no old
    // pixels. Skipped while no drawable width is set.
    if (drawableWidth_ > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawableWidth_, drawableHeight_);
        glClearColor(0, 0, 0, 1);
        SetDepthMask(true);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glFrontFace(GL_CW);  // see MeshData.h: outward faces are clockwise seen from outside
    glCullFace(GL_BACK);
    frame.SortedCameras(cameraOrder_);
    if (cameraOrder_.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(viewX_, viewY_, screenWidth, screenHeight);
        glClearColor(0, 0, 0, 1);
        SetDepthMask(true);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const render::CameraPass* firstPass = frame.Cameras().data();
    for (const render::CameraPass* pass : cameraOrder_) {
        // The sorted list points into the frame's own camera array, so the pointer difference
        // gives the camera's original index, by which the plan stores its passes.
        DrawCamera(*pass, plan->passes[static_cast<size_t>(pass - firstPass)], assets, screenWidth,
                   screenHeight);
    }

    // Screen-space canvases over everything.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewX_, viewY_, screenWidth, screenHeight);
    SetCapability(GL_DEPTH_TEST, state_.depthTest, false);
    SetCapability(GL_CULL_FACE, state_.cull, false);
    SetDepthMask(false);
    SetCapability(GL_BLEND, state_.blend, true);
    SetBlend(BlendMode::Alpha);
    // Maps pixels from the bottom left to clip space: on a 540x960 screen (270, 960) becomes (0,
    // 1).
    const Mat4 pixels =
        Mat4::Orthographic(0, static_cast<float>(screenWidth), 0, static_cast<float>(screenHeight), -1, 1);
    // Quads are appended in the plan's canvas order because the batches in plan->ui address them
    // by position in that sequence.
    for (const render::Canvas* canvas : plan->canvasOrder) {
        for (const render::UiQuad& q : canvas->quads) {
            AppendUiQuad(q, nullptr);
        }
    }
    FlushUi(pixels, plan->ui, assets);
    SetDepthMask(true);
    SetCapability(GL_BLEND, state_.blend, false);
    BindVertexArray(0);
}

// Draws one camera into its target or the window view. The order of the stages matters: opaque
// surfaces lay down the depth, overlays must match it, and blended quads and particles are tested
// against it without writing.
void GlRenderer::DrawCamera(const render::CameraPass& pass, const render::PassPlan& plan,
                            render::RenderAssets& assets, int screenWidth, int screenHeight) {
    int width = screenWidth, height = screenHeight;
    GLuint fbo = 0;
    if (pass.target) {
        fbo = Framebuffer(pass.target, assets);
        const render::TextureEntry* entry = assets.FindTexture(pass.target);
        if (fbo == 0 || entry == nullptr) {
            return;  // a released or wrong target: nothing to draw into
        }
        width = entry->width;
        height = entry->height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The view offset applies only to the window; a texture target starts at its own corner.
    const GLint ox = fbo == 0 ? viewX_ : 0, oy = fbo == 0 ? viewY_ : 0;
    // The viewport is a fraction of the target: x 0.5 and width 0.5 on a 540 pixel wide one give
    // the columns from 270 to 539.
    const GLint vx = ox + static_cast<GLint>(std::lround(pass.viewport.x * static_cast<float>(width)));
    const GLint vy = oy + static_cast<GLint>(std::lround(pass.viewport.y * static_cast<float>(height)));
    const GLsizei vw = static_cast<GLsizei>(std::lround(pass.viewport.width * static_cast<float>(width)));
    const GLsizei vh = static_cast<GLsizei>(std::lround(pass.viewport.height * static_cast<float>(height)));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor keeps one camera's clear from wiping the area
    // of another.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) {
        SetDepthMask(true);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear != 0) {
        glClear(clear);
    }
    glDisable(GL_SCISSOR_TEST);

    const Mat4 viewProjection = pass.projection * pass.view;
    const Mat4 cameraToWorld = pass.view.Inverse();
    const Vec3 cameraPosition{cameraToWorld.m[3][0], cameraToWorld.m[3][1], cameraToWorld.m[3][2]};
    const PassUniforms uniforms{&pass, viewProjection, cameraPosition};

    UploadInstances(pass, plan, assets);
    // Opaque: the first material of every mesh.
    SetCapability(GL_DEPTH_TEST, state_.depthTest, true);
    SetDepthFunc(GL_LESS);
    SetDepthMask(true);
    SetCapability(GL_CULL_FACE, state_.cull, true);
    SetCapability(GL_BLEND, state_.blend, false);
    for (const render::MeshBatch& batch : plan.opaque) {
        DrawMeshBatch(batch, uniforms, assets);
    }
    // Overlay passes: further materials over the same surface.
    if (!plan.overlay.empty()) {
        SetCapability(GL_BLEND, state_.blend, true);
        SetBlend(BlendMode::Alpha);
        // An overlay repeats the same surface at equal depth, which GL_LESS would reject.
        SetDepthFunc(GL_LEQUAL);
        SetDepthMask(false);
        for (const render::MeshBatch& batch : plan.overlay) {
            DrawMeshBatch(batch, uniforms, assets);
        }
    }
    // World-space UI, then particles: depth-tested, not written.
    if (!plan.worldQuads.empty() || !plan.particles.empty()) {
        SetCapability(GL_BLEND, state_.blend, true);
        SetBlend(BlendMode::Alpha);
        SetDepthFunc(GL_LESS);
        SetDepthMask(false);
        SetCapability(GL_CULL_FACE, state_.cull, false);
        for (const render::WorldQuad& w : pass.worldQuads) {
            AppendUiQuad(w.quad, &w.model);
        }
        FlushUi(viewProjection, plan.worldQuads, assets);
        DrawParticles(pass, plan, viewProjection, assets);
    }
    // Last, because it switches to another framebuffer and nothing of this pass is drawn after it.
    if (plan.normalsPass) {
        DrawNormals(pass, plan, uniforms, assets);
    }
    SetDepthMask(true);
}

// Draws the opaque batches again into the camera's normals texture, from the instance data
// UploadInstances has already sent. It has its own depth buffer and a viewport scaled to its own
// size, so its resolution may differ from the colour target's.
void GlRenderer::DrawNormals(const render::CameraPass& pass, const render::PassPlan& plan,
                             const PassUniforms& uniforms, const render::RenderAssets& assets) {
    const GLuint fbo = NormalsFramebuffer(pass.normalsTarget, assets);
    const render::TextureEntry* entry = assets.FindTexture(pass.normalsTarget);
    if (fbo == 0 || entry == nullptr) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const GLint vx = static_cast<GLint>(std::lround(pass.viewport.x * static_cast<float>(entry->width)));
    const GLint vy = static_cast<GLint>(std::lround(pass.viewport.y * static_cast<float>(entry->height)));
    const GLsizei vw =
        static_cast<GLsizei>(std::lround(pass.viewport.width * static_cast<float>(entry->width)));
    const GLsizei vh =
        static_cast<GLsizei>(std::lround(pass.viewport.height * static_cast<float>(entry->height)));
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glClearColor(0, 0, 0, 0);
    SetDepthMask(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ++stats_.normalsPasses;
    // The viewport's area has been cleared by now, so an empty pass leaves no normals of an
    // earlier frame there.
    if (plan.opaque.empty()) {
        return;
    }
    UseProgram(normalsProgram_);
    glUniformMatrix4fv(normalsViewProjection_, 1, GL_FALSE, uniforms.viewProjection.Data());
    // The view's rotation with its z turned round, so that z points from the surface towards the camera.
    const Mat4& v = pass.view;
    // Nine floats, column by column, with the third row negated: a view-space normal of (0, 0,
    // -1), facing the camera, turns into (0, 0, 1).
    const float rotation[9] = {v.m[0][0],  v.m[0][1], -v.m[0][2], v.m[1][0], v.m[1][1],
                               -v.m[1][2], v.m[2][0], v.m[2][1],  -v.m[2][2]};
    glUniformMatrix3fv(normalsViewRotation_, 1, GL_FALSE, rotation);
    SetCapability(GL_DEPTH_TEST, state_.depthTest, true);
    SetDepthFunc(GL_LESS);
    SetDepthMask(true);
    SetCapability(GL_CULL_FACE, state_.cull, true);
    SetCapability(GL_BLEND, state_.blend, false);
    for (const render::MeshBatch& batch : plan.opaque) {
        if (const GpuMesh* mesh = Mesh(batch.mesh, assets); mesh && mesh->indexCount > 0 && batch.count > 0) {
            DrawInstances(*mesh, batch);
        }
    }
}

// Puts the matrices of the pass's mesh draws into one buffer in the order of plan.meshItems, so a
// batch needs just a first index and a count to find its instances.
void GlRenderer::UploadInstances(const render::CameraPass& pass, const render::PassPlan& plan,
                                 const render::RenderAssets& assets) {
    // Meshes first: an upload binds buffers of its own.
    for (const auto* list : {&plan.opaque, &plan.overlay}) {
        for (const render::MeshBatch& batch : *list) {
            Mesh(batch.mesh, assets);
        }
    }
    instances_.clear();
    for (uint32_t item : plan.meshItems) {
        const Mat4& model = pass.meshes[item].model;
        // The inverse transpose keeps normals at right angles to a surface under uneven scale:
        // stretching x by 2 scales a normal's x by 0.5.
        const Mat4 normal = model.Inverse().Transposed();
        Instance& in = instances_.emplace_back();
        std::copy(model.Data(), model.Data() + 16, in.model);
        const float normal3[9] = {normal.m[0][0], normal.m[0][1], normal.m[0][2],
                                  normal.m[1][0], normal.m[1][1], normal.m[1][2],
                                  normal.m[2][0], normal.m[2][1], normal.m[2][2]};
        std::copy(normal3, normal3 + 9, in.normal);
    }
    if (instances_.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

// Draws all instances of one mesh and material. Uniforms belong to their program and survive
// switching between programs, so pass and material values are sent per program and only when they
// differ from the last ones sent there.
void GlRenderer::DrawMeshBatch(const render::MeshBatch& batch, const PassUniforms& pass,
                               const render::RenderAssets& assets) {
    const GpuMesh* mesh = Mesh(batch.mesh, assets);
    if (mesh == nullptr || mesh->indexCount == 0 || batch.count == 0) {
        return;
    }
    const render::Material* material = batch.material;
    const ShaderKind kind = material ? material->Shader().kind : ShaderKind::Lit;
    const size_t index = static_cast<size_t>(MeshProgramIndex(kind));
    const MeshProgram& p = meshPrograms_[index];
    UseProgram(p.program);
    if (programPass_[index] != pass.pass) {
        programPass_[index] = pass.pass;
        const render::CameraPass& cp = *pass.pass;
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, pass.viewProjection.Data());
        const Vec3 l = cp.light.direction.Normalized();
        glUniform3f(p.lightDirection, l.x, l.y, l.z);
        const Color lc = cp.light.color * cp.light.intensity;
        glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
        glUniform3f(p.ambient, cp.ambient.r, cp.ambient.g, cp.ambient.b);
        glUniform3f(p.cameraPosition, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
    }
    if (!programMaterialSet_[index] || programMaterial_[index] != material) {
        programMaterialSet_[index] = true;
        programMaterial_[index] = material;
        const Color color = material ? material->GetColor("_Color") : Color::White();
        SetColor(p.color, color);
        const bool twoTone = material && material->HasProperty("_Color2");
        SetColor(p.color2, twoTone ? material->GetColor("_Color2") : color);
        glUniform1f(p.twoTone, twoTone ? 1.f : 0.f);
        SetColor(p.emission,
                 material ? material->GetColor("_EmissionColor", Color::Black()) : Color::Black());
        glUniform1f(p.glowStrength, material ? material->GetFloat("_GlowStrength", 1) : 1.f);
        glUniform1f(p.radiusInner, material ? material->GetFloat("_RadiusInner", 0.1f) : 0.1f);
        glUniform1f(p.cutoff, material ? material->GetFloat("_Cutoff", 1) : 1.f);
    }
    // The texture binding is shared by all programs, so it is requested even when the material's
    // uniforms were already in place.
    BindTexture(material ? Texture(material->GetMainTexture(), assets) : white_);
    DrawInstances(*mesh, batch);
    stats_.meshes += static_cast<int>(batch.count);
}

// Points the instance attributes at the batch's slice of the shared buffer and issues one draw. GL
// 3.3 has no base instance for this, so the offset is put into the attribute pointers, which the
// mesh's vertex array keeps until the next batch changes them.
void GlRenderer::DrawInstances(const GpuMesh& mesh, const render::MeshBatch& batch) {
    BindVertexArray(mesh.vao);
    // The instances of this batch: model matrix (attributes 3-6) and normal matrix (7-9), one per instance.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = static_cast<size_t>(batch.first) * sizeof(Instance);
    constexpr GLsizei kStride = sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(
            3 + c, 4, GL_FLOAT, GL_FALSE, kStride,
            reinterpret_cast<const void*>(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
    }
    for (GLuint c = 0; c < 3; ++c) {
        glVertexAttribPointer(
            7 + c, 3, GL_FLOAT, GL_FALSE, kStride,
            reinterpret_cast<const void*>(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats_.draws;
    stats_.triangles += static_cast<int64_t>(mesh.indexCount / 3) * batch.count;
}

// Turns each particle into a camera-facing quad and draws them in batches. Depth and cull state
// come from DrawCamera, which sets them for world quads and particles together; only the blend
// mode changes here.
void GlRenderer::DrawParticles(const render::CameraPass& pass, const render::PassPlan& plan,
                               const Mat4& viewProjection, const render::RenderAssets& assets) {
    if (plan.particles.empty()) {
        return;
    }
    // Camera axes from the view matrix rows: billboards face the camera.
    const Vec3 right{pass.view.m[0][0], pass.view.m[1][0], pass.view.m[2][0]};
    const Vec3 up{pass.view.m[0][1], pass.view.m[1][1], pass.view.m[2][1]};
    particleVertices_.clear();
    for (uint32_t index : plan.particleOrder) {
        const render::ParticleQuad& p = pass.particles[index];
        const float c = std::cos(p.rotation * kDegToRad), s = std::sin(p.rotation * kDegToRad);
        // Half axes of the quad, turned within the camera plane: at 90 degrees ax points along up
        // and ay along minus right.
        const Vec3 ax = (right * c + up * s) * (p.size * 0.5f);
        const Vec3 ay = (up * c - right * s) * (p.size * 0.5f);
        const Vec3 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                 p.position - ax + ay};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            particleVertices_.push_back({corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1],
                                         p.color.r, p.color.g, p.color.b, p.color.a});
        }
    }
    EnsureQuadIndices(plan.particleOrder.size());
    UseProgram(particleProgram_);
    glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, viewProjection.Data());
    glUniform4f(particleColor_, 1, 1, 1, 1);
    BindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    for (const render::ParticleBatch& b : plan.particles) {
        SetBlend(b.blend == render::ParticleBlend::Additive ? BlendMode::Additive : BlendMode::Alpha);
        BindTexture(b.texture ? Texture(b.texture, assets) : dot_);
        // Byte offset into the shared indices, six of four bytes per quad: a batch from quad 10
        // starts at 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(b.first) * 6 * sizeof(uint32_t)));
        ++stats_.draws;
        stats_.particles += static_cast<int>(b.count);
        stats_.triangles += 2 * static_cast<int64_t>(b.count);
    }
    SetBlend(BlendMode::Alpha);
}

// Adds four vertices to uiVertices_, to be drawn by the next FlushUi. Each carries its corner
// position within the quad next to the fill method and amount, so quads with different fills can
// share a draw.
void GlRenderer::AppendUiQuad(const render::UiQuad& q, const Mat4* model) {
    const float method = static_cast<float>(q.fill);
    const float amount = std::clamp(q.fillAmount, 0.f, 1.f);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        Vec3 p{q.rect.x + c[0] * q.rect.width, q.rect.y + c[1] * q.rect.height, 0};
        // World quads are moved into world space on the CPU, so one transform serves the whole
        // buffer; screen quads are already in pixels.
        if (model != nullptr) {
            p = model->MultiplyPoint3x4(p);
        }
        uiVertices_.push_back({p.x, p.y, p.z, q.uv.x + c[0] * q.uv.width, q.uv.y + c[1] * q.uv.height,
                               q.color.r, q.color.g, q.color.b, q.color.a, c[0], c[1], method, amount,
                               q.fillFromEnd ? 1.f : 0.f, std::clamp(q.desaturate, 0.f, 1.f)});
    }
    ++stats_.uiQuads;
}

// Uploads all pending quads at once and draws them by batch. The batches count quads from the
// start of uiVertices_, so it has to hold just the quads they were planned from, in the same
// order.
void GlRenderer::FlushUi(const Mat4& transform, const std::vector<render::QuadBatch>& batches,
                         const render::RenderAssets& assets) {
    const size_t quads = uiVertices_.size() / 4;
    if (quads > 0) {
        EnsureQuadIndices(quads);
        UseProgram(uiProgram_);
        glUniformMatrix4fv(uiTransform_, 1, GL_FALSE, transform.Data());
        BindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)),
                     uiVertices_.data(), GL_STREAM_DRAW);
        for (const render::QuadBatch& b : batches) {
            BindTexture(b.texture ? Texture(b.texture, assets) : white_);
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<size_t>(b.first) * 6 * sizeof(uint32_t)));
            ++stats_.draws;
            stats_.triangles += 2 * static_cast<int64_t>(b.count);
        }
    }
    // Emptied even when nothing was drawn, so the next flush starts counting at quad 0.
    uiVertices_.clear();
}

// --- redundant-state filter: each call reaches GL only when it changes something ------------------------

void GlRenderer::UseProgram(GLuint program) {
    // state_ holds what was last requested and is not read back from GL, so a direct glUseProgram
    // elsewhere has to be followed by a reset.
    if (state_.program != program) {
        glUseProgram(program);
        state_.program = program;
        ++stats_.stateChanges;
    }
}

void GlRenderer::BindVertexArray(GLuint vao) {
    if (state_.vao != vao) {
        glBindVertexArray(vao);
        state_.vao = vao;
        ++stats_.stateChanges;
    }
}

// Acts on the active texture unit, which Render sets to unit 0. Storing kUnknownName as the
// remembered name is how other methods force the next bind.
void GlRenderer::BindTexture(GLuint texture) {
    if (state_.texture != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        state_.texture = texture;
        ++stats_.stateChanges;
    }
}

// known is the matching field of state_, passed in by the caller; as an int it has room for a
// third value besides on and off.
void GlRenderer::SetCapability(GLenum capability, int& known, bool on) {
    if (known != static_cast<int>(on)) {
        if (on) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
        known = static_cast<int>(on);
        ++stats_.stateChanges;
    }
}

void GlRenderer::SetDepthFunc(GLenum func) {
    if (state_.depthFunc != func) {
        glDepthFunc(func);
        state_.depthFunc = func;
        ++stats_.stateChanges;
    }
}

void GlRenderer::SetDepthMask(bool write) {
    if (state_.depthMask != static_cast<int>(write)) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        state_.depthMask = static_cast<int>(write);
        ++stats_.stateChanges;
    }
}

void GlRenderer::SetBlend(BlendMode mode) {
    if (state_.blendMode != static_cast<int>(mode)) {
        if (mode == BlendMode::Additive) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 *
            // 0.5 = 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        state_.blendMode = static_cast<int>(mode);
        ++stats_.stateChanges;
    }
}

// Only stores the numbers; they take effect at the next Render. viewY counts from the bottom, as
// GL does. With a drawable size of 0 no bars are cleared, and ReadScreen uses the last rendered
// screen size.
void GlRenderer::SetWindowView(int viewX, int viewY, int drawableWidth, int drawableHeight) {
    viewX_ = viewX;
    viewY_ = viewY;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

// Reads the window's back buffer, bars included, with the bottom row first. Call it before the
// buffers are swapped, since the content is undefined afterwards.
render::Image GlRenderer::ReadScreen() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    render::Image image(drawableWidth_ > 0 ? drawableWidth_ : screenWidth_,
                        drawableHeight_ > 0 ? drawableHeight_ : screenHeight_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

// Copies the colour of a render target or normals target, creating it if it has not been drawn
// yet. Any other texture, or a depth-only target, throws invalid_argument.
render::Image GlRenderer::ReadTarget(render::TextureHandle target, const render::RenderAssets& assets) {
    const render::TextureEntry* entry = assets.FindTexture(target);
    const bool normals = entry != nullptr && entry->kind == render::TextureKind::NormalsTarget;
    const GLuint fbo = normals ? NormalsFramebuffer(target, assets) : Framebuffer(target, assets);
    if (fbo == 0 || entry == nullptr) {
        throw std::invalid_argument("ReadTarget: texture " + std::to_string(target.id) +
                                    " is not a render target");
    }
    if (entry->depthOnly) {
        throw std::invalid_argument("ReadTarget: render target " + std::to_string(target.id) +
                                    " is depth-only and has no colour");
    }
    render::Image image(entry->width, entry->height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

// Works for depth-only targets too, as the depth texture is attached to each render target's
// framebuffer. Values lie in 0..1, bottom row first; a normals target throws, since Framebuffer
// gives 0 for it.
std::vector<float> GlRenderer::ReadDepth(render::TextureHandle target, const render::RenderAssets& assets) {
    const GLuint fbo = Framebuffer(target, assets);
    const render::TextureEntry* entry = assets.FindTexture(target);
    if (fbo == 0 || entry == nullptr) {
        throw std::invalid_argument("ReadDepth: texture " + std::to_string(target.id) +
                                    " is not a render target");
    }
    std::vector<float> depth(static_cast<size_t>(entry->width) * static_cast<size_t>(entry->height));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, entry->width, entry->height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return depth;
}

// Draws once with each known shader variant, so that the driver can finish its work on a program
// and blend setting before a real frame needs them. The raw GL calls bypass state_, which Render
// resets, so this belongs between frames and not within one. Returns how many variants were drawn.
int GlRenderer::WarmUp(const render::ShaderVariantCollection& collection) {
    // A core context refuses to draw without a vertex array. This one has no attributes enabled,
    // so all three vertices get the same constant values.
    if (emptyVao_ == 0) {
        glGenVertexArrays(1, &emptyVao_);
    }
    glBindVertexArray(emptyVao_);
    int warmed = 0;
    for (const render::ShaderVariant& variant : collection.variants) {
        const render::ShaderInfo* shader = render::FindShader(variant.shader);
        if (shader == nullptr) {
            continue;
        }
        const bool twoTone =
            std::find(variant.keywords.begin(), variant.keywords.end(), "TWO_TONE") != variant.keywords.end();
        switch (shader->kind) {
            case ShaderKind::ParticlesAdditive:
            case ShaderKind::ParticlesAlpha:
                glUseProgram(particleProgram_);
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA,
                            shader->kind == ShaderKind::ParticlesAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                break;
            case ShaderKind::UiDefault:
            case ShaderKind::UiDesaturate:
                glUseProgram(uiProgram_);
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                break;
            default: {
                const MeshProgram& p = meshPrograms_[MeshProgramIndex(shader->kind)];
                glUseProgram(p.program);
                // Overwrites the value of the last material, which does no lasting harm because
                // Render forgets the materials it had set and sends them again.
                glUniform1f(p.twoTone, twoTone ? 1.f : 0.f);
                glDisable(GL_BLEND);
                break;
            }
        }
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++warmed;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    return warmed;
}

void GlRenderer::SaveScreenshot(const std::string& path) const {
    render::SavePng(path, ReadScreen());
}

}  // namespace engine::sdl
