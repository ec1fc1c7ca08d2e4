#pragma once
// Handles into the render asset stores. Zero is "none"; a handle stays valid until its asset is released, and
// stores never reuse an id, so a stale handle finds nothing instead of someone else's asset.
#include <cstdint>

namespace engine::render {

struct MeshHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const MeshHandle&) const = default;
};

struct TextureHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

}  // namespace engine::render
