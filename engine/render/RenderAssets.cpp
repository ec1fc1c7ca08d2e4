/*
 * Stores meshes and textures under ids from one shared counter and records what a renderer must
 * refresh or free. Updates keep the handle and raise the entry's version; releases erase the entry
 * and queue its id until TakeReleased collects it. A render target is a small group of entries
 * linked by handles: the colour entry owns its depth entry and, once requested, its normals entry,
 * and they are released together.
 */
#include "engine/render/RenderAssets.h"

#include <stdexcept>
#include <string>

namespace engine::render {

MeshHandle RenderAssets::AddMesh(MeshData mesh) {
    const uint32_t id = nextId_++;
    meshes_[id] = MeshEntry{std::move(mesh), 1};
    return {id};
}

// The handle must name a live mesh; an unknown or released one throws before anything changes.
void RenderAssets::UpdateMesh(MeshHandle handle, MeshData mesh) {
    auto it = meshes_.find(handle.id);
    if (it == meshes_.end()) {
        throw std::invalid_argument("UpdateMesh: mesh " + std::to_string(handle.id) + " does not exist");
    }
    it->second.data = std::move(mesh);
    ++it->second.version;
}

// The pointer survives later additions, since the map's nodes do not move, but dies when the mesh
// is released.
const MeshEntry* RenderAssets::FindMesh(MeshHandle handle) const {
    auto it = meshes_.find(handle.id);
    return it == meshes_.end() ? nullptr : &it->second;
}

void RenderAssets::ReleaseMesh(MeshHandle handle) {
    // Queues the id only if something was erased, so a second release does not report it twice.
    if (meshes_.erase(handle.id) > 0) {
        releasedMeshes_.push_back(handle.id);
    }
}

TextureHandle RenderAssets::AddImage(Image image, TextureFilter filter, TextureWrap wrap) {
    const uint32_t id = nextId_++;
    TextureEntry& e = textures_[id];
    e.width = image.width;
    e.height = image.height;
    e.image = std::move(image);
    e.filter = filter;
    e.wrap = wrap;
    return {id};
}

void RenderAssets::UpdateImage(TextureHandle handle, Image image) {
    auto it = textures_.find(handle.id);
    // Targets are refused as well as unknown ids, because their entries carry no pixels to
    // replace.
    if (it == textures_.end() || it->second.kind != TextureKind::Image) {
        throw std::invalid_argument("UpdateImage: texture " + std::to_string(handle.id) + " is not an image");
    }
    it->second.width = image.width;
    it->second.height = image.height;
    it->second.image = std::move(image);
    ++it->second.version;
}

TextureHandle RenderAssets::AddRenderTarget(int width, int height) {
    // Checked before any id is taken, so a refused size leaves the store untouched.
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        throw std::invalid_argument("render target size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is outside 1..8192");
    }
    const TextureHandle color{nextId_++};
    const TextureHandle depth{nextId_++};
    TextureEntry& c = textures_[color.id];
    c.kind = TextureKind::RenderTarget;
    c.width = width;
    c.height = height;
    c.depth = depth;
    // This insertion may rehash the map, but references to elements stay valid, so c is still
    // usable.
    TextureEntry& d = textures_[depth.id];
    d.kind = TextureKind::DepthTarget;
    d.width = width;
    d.height = height;
    d.filter = TextureFilter::Nearest;
    d.colorTarget = color;
    return color;
}

TextureHandle RenderAssets::AddDepthRenderTarget(int width, int height) {
    const TextureHandle target = AddRenderTarget(width, height);
    // The flag also makes EnsureNormalsOf return an empty handle for this target.
    textures_[target.id].depthOnly = true;
    return target;
}

TextureHandle RenderAssets::EnsureNormalsOf(TextureHandle renderTarget) {
    auto it = textures_.find(renderTarget.id);
    if (it == textures_.end() || it->second.kind != TextureKind::RenderTarget || it->second.depthOnly) {
        return {};
    }
    // Later calls return the texture made by the first, so a target has at most one normals entry.
    if (it->second.normals) {
        return it->second.normals;
    }
    const TextureHandle normals{nextId_++};
    // The size is copied now because inserting the new entry may rehash the map and invalidate the
    // iterator.
    const int width = it->second.width, height = it->second.height;
    it->second.normals = normals;  // before the insertion below, which may move the map's nodes' order
    TextureEntry& n = textures_[normals.id];
    n.kind = TextureKind::NormalsTarget;
    n.width = width;
    n.height = height;
    n.filter = TextureFilter::Nearest;
    n.colorTarget = renderTarget;
    return normals;
}

TextureHandle RenderAssets::NormalsOf(TextureHandle renderTarget) const {
    const TextureEntry* e = FindTexture(renderTarget);
    return e && e->kind == TextureKind::RenderTarget ? e->normals : TextureHandle{};
}

TextureHandle RenderAssets::DepthOf(TextureHandle renderTarget) const {
    const TextureEntry* e = FindTexture(renderTarget);
    return e && e->kind == TextureKind::RenderTarget ? e->depth : TextureHandle{};
}

const TextureEntry* RenderAssets::FindTexture(TextureHandle handle) const {
    auto it = textures_.find(handle.id);
    return it == textures_.end() ? nullptr : &it->second;
}

void RenderAssets::ReleaseTexture(TextureHandle handle) {
    auto it = textures_.find(handle.id);
    if (it == textures_.end()) {
        return;
    }
    // Erasing an attachment alone would leave its render target holding a handle to nothing, so
    // the request is ignored.
    if (it->second.kind == TextureKind::DepthTarget || it->second.kind == TextureKind::NormalsTarget) {
        return;  // owned by its render target
    }
    // Copied before the erase destroys the entry that holds them.
    const TextureHandle owned[2] = {it->second.depth, it->second.normals};
    textures_.erase(it);
    releasedTextures_.push_back(handle.id);
    // Empty handles are skipped: an image queues one id, a target with depth and normals three.
    for (const TextureHandle t : owned) {
        if (t && textures_.erase(t.id) > 0) {
            releasedTextures_.push_back(t.id);
        }
    }
}

// Whatever the caller's vectors held is discarded. Swapping hands over the queued ids and keeps
// the caller's old buffers for the next releases, so the clearing must come after the swap.
void RenderAssets::TakeReleased(std::vector<uint32_t>& meshes, std::vector<uint32_t>& textures) {
    meshes.swap(releasedMeshes_);
    textures.swap(releasedTextures_);
    releasedMeshes_.clear();
    releasedTextures_.clear();
}

}  // namespace engine::render
