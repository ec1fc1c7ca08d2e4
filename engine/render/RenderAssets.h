#pragma once
// The CPU-side stores of meshes and textures that draw lists refer to by handle. The runtime owns one
// RenderAssets; a renderer uploads an asset the first time a draw names it (and again when its version
// changes) and frees its copy when it sees the asset released. Headless runs use the same stores and never
// upload anything.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Handles.h"
#include "engine/render/Image.h"
#include "engine/render/MeshData.h"

namespace engine::render {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

enum class TextureKind {
    Image,          // pixels in `image`
    RenderTarget,   // a camera renders into it: colour RGBA8 of `width` x `height` (none when `depthOnly`)
    DepthTarget,    // the depth attachment of the render target `colorTarget`, readable as a texture
    NormalsTarget,  // the view-space normals of the render target `colorTarget`'s last pass (see Camera.h)
};

struct TextureEntry {
    TextureKind kind = TextureKind::Image;
    Image image;
    int width = 0, height = 0;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    uint32_t version = 1;       // bumped by every update
    TextureHandle depth;        // RenderTarget: its depth texture
    TextureHandle normals;      // RenderTarget: its normals texture, once asked for
    TextureHandle colorTarget;  // DepthTarget, NormalsTarget: its render target
    bool depthOnly = false;     // RenderTarget: depth and no colour
};

struct MeshEntry {
    MeshData data;
    uint32_t version = 1;
};

class RenderAssets {
public:
    MeshHandle AddMesh(MeshData mesh);
    void UpdateMesh(MeshHandle handle, MeshData mesh);
    const MeshEntry* FindMesh(MeshHandle handle) const;
    void ReleaseMesh(MeshHandle handle);

    TextureHandle AddImage(Image image, TextureFilter filter = TextureFilter::Linear,
                           TextureWrap wrap = TextureWrap::Clamp);
    void UpdateImage(TextureHandle handle, Image image);
    // A render target with a depth attachment; DepthOf() gives its depth texture. Throws
    // std::invalid_argument for a size outside 1..8192.
    TextureHandle AddRenderTarget(int width, int height);
    // A render target with depth and no colour (a 24-bit depth buffer): a camera drawing into it writes
    // depth only, and sampling the target samples that depth. Same limits as AddRenderTarget.
    TextureHandle AddDepthRenderTarget(int width, int height);
    TextureHandle DepthOf(TextureHandle renderTarget) const;
    // The normals texture of a render target (RGBA8 of its size), made on first call; none for anything that
    // is not a render target with colour. NormalsOf() only looks.
    TextureHandle EnsureNormalsOf(TextureHandle renderTarget);
    TextureHandle NormalsOf(TextureHandle renderTarget) const;
    const TextureEntry* FindTexture(TextureHandle handle) const;
    // Releasing a render target releases its depth and normals textures too.
    void ReleaseTexture(TextureHandle handle);

    // Ids released since the last call, for a renderer to free its copies.
    void TakeReleased(std::vector<uint32_t>& meshes, std::vector<uint32_t>& textures);

private:
    uint32_t nextId_ = 1;  // shared by meshes and textures; never reused
    std::unordered_map<uint32_t, MeshEntry> meshes_;
    std::unordered_map<uint32_t, TextureEntry> textures_;
    std::vector<uint32_t> releasedMeshes_, releasedTextures_;
};

}  // namespace engine::render
