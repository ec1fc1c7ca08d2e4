#pragma once
// A triangle mesh on the CPU: what the renderer uploads and what physics builds convex shapes from.
// Front faces: the outward normal is Cross(b - a, c - a) for a triangle (a, b, c) — clockwise as seen from
// outside in our left-handed, y-up frame (the GL backend sets glFrontFace(GL_CW) to match).
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace engine::render {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // three per triangle

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine::render
