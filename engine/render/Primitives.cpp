/*
 * Builds the unit shapes as indexed triangle lists and maps names and detail levels to them. Each
 * generator appends vertices with AddVertex, then joins them through AddQuad or AddTriangle, which
 * read positions and normals back from the mesh, so vertices must be added before the triangles
 * that use them. Round shapes are grids of rows whose last column repeats the first. MakePrimitive
 * and PrimitiveSegments share one tessellation table, which keeps the meshes consistent with the
 * error bound computed in PrimitiveDetail.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vector.h"

namespace engine::render {
namespace {

// Pushes to all three arrays together, so one index is valid in each of them.
uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds a triangle wound so that its face normal agrees with its vertex normals; degenerate triangles (the
// collapsed corners at a sphere's poles) are dropped.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The cross product's length is twice the area, so this drops any triangle with an area below
    // about 5e-8.
    if (face.SqrLength() < 1e-14f) {
        return;
    }
    const Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    // Swapping two corners reverses the winding, so callers may list corners in either direction
    // as long as the normals point outwards.
    if (Vec3::Dot(face, n) < 0) {
        std::swap(b, c);
    }
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners go around the perimeter and the split runs from a to c. At a sphere's top pole a and d
// coincide, so only the first triangle survives; at the bottom pole b and c coincide and only the
// second does.
void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

}  // namespace

MeshData MakeSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // Runs one past the last segment: the extra column has the same position as the first but
        // u = 1 instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            AddVertex(m, n * radius, n,
                      {static_cast<float>(s) / static_cast<float>(segments),
                       1 - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    // Vertex s of ring r has index r * row + s. With 24 segments row is 25, and the quad at r = 1,
    // s = 2 joins 27, 52, 53 and 28.
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            AddQuad(m, r * row + s, (r + 1) * row + s, (r + 1) * row + s + 1, r * row + s + 1);
        }
    }
    return m;
}

// A height below the diameter gives a plain sphere of the given radius. The height must not be
// zero, since the texture coordinate divides by it.
MeshData MakeCapsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    // An odd ring count is rounded up (5 becomes 6) so that rings / 2 falls exactly on the
    // equator, where the hemispheres are parted.
    rings = std::max(rings + (rings & 1), 2);
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5.
    const float halfSpan = std::max(0.f, height * 0.5f - radius);
    MeshData m;
    // Rows from the top pole down: the upper hemisphere lifted by halfSpan, then the lower one lowered by it.
    // The equator appears twice (once per hemisphere); the band between the two is the cylinder.
    int rowCount = 0;
    auto addRow = [&](int ring, float offset) {
        const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            const Vec3 p = n * radius + Vec3{0, offset, 0};
            // v follows the height rather than the ring number, so the texture is not squeezed on
            // the straight part.
            AddVertex(m, p, n, {static_cast<float>(s) / static_cast<float>(segments), 0.5f + p.y / height});
        }
        ++rowCount;
    };
    for (int r = 0; r <= rings / 2; ++r) {
        addRow(r, halfSpan);
    }
    for (int r = rings / 2; r <= rings; ++r) {
        addRow(r, -halfSpan);
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    // With 16 rings there are 9 + 9 = 18 rows, and the step from row 8 to row 9 is the straight
    // band. If halfSpan is 0 those rows coincide and AddTriangle drops the band.
    for (uint32_t r = 0; r + 1 < static_cast<uint32_t>(rowCount); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            AddQuad(m, r * row + s, (r + 1) * row + s, (r + 1) * row + s + 1, r * row + s + 1);
        }
    }
    return m;
}

MeshData MakeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    const float h = height * 0.5f;
    const uint32_t side = 0;
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float phi = 2 * kPi * u;
        const Vec3 n{std::cos(phi), 0, std::sin(phi)};
        // Top and bottom vertices alternate, so segment s starts at index 2 * s and its neighbours
        // on the next segment are at +2 and +3.
        AddVertex(m, n * radius + Vec3{0, h, 0}, n, {u, 1});
        AddVertex(m, n * radius + Vec3{0, -h, 0}, n, {u, 0});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        const uint32_t a = side + 2 * s;
        AddQuad(m, a, a + 1, a + 3, a + 2);
    }
    // The caps get their own rim vertices because their normals point along y; sharing the side's
    // vertices would smooth the shading over the edge.
    for (float y : {h, -h}) {
        const Vec3 n{0, y > 0 ? 1.f : -1.f, 0};
        const uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
        const uint32_t ring = static_cast<uint32_t>(m.positions.size());
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(phi), sn = std::sin(phi);
            AddVertex(m, {c * radius, y, sn * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            AddTriangle(m, centre, ring + s, ring + s + 1);
        }
    }
    return m;
}

MeshData MakeCube(Vec3 size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            const Vec3 n = axes[axis] * sign;
            // The two remaining axes span the face. Its four corners are not shared with other
            // faces, giving 24 vertices with flat normals.
            const Vec3 u = axes[(axis + 1) % 3];
            const Vec3 v = axes[(axis + 2) % 3];
            auto corner = [&](float a, float b) {
                // Picks a corner of the cube from -1 to 1, then scales it by the half size: for
                // size (2, 4, 6), the +x face's corner a = -1, b = 1 lands at (1, -2, 3).
                const Vec3 p = Vec3::Scale(n + u * a + v * b, h);
                return AddVertex(m, p, n, {0.5f + 0.5f * a, 0.5f + 0.5f * b});
            };
            const uint32_t i0 = corner(-1, -1), i1 = corner(1, -1), i2 = corner(1, 1), i3 = corner(-1, 1);
            AddQuad(m, i0, i1, i2, i3);
        }
    }
    return m;
}

MeshData MakeQuad(Vec2 size) {
    MeshData m;
    const Vec3 n{0, 0, -1};
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const uint32_t a = AddVertex(m, {-hx, -hy, 0}, n, {0, 0});
    const uint32_t b = AddVertex(m, {hx, -hy, 0}, n, {1, 0});
    const uint32_t c = AddVertex(m, {hx, hy, 0}, n, {1, 1});
    const uint32_t d = AddVertex(m, {-hx, hy, 0}, n, {0, 1});
    // The corners run counter-clockwise in xy, which faces +z, so AddTriangle reverses both
    // triangles to match the -z normal.
    AddQuad(m, a, b, c, d);
    return m;
}

namespace {

struct Tessellation {
    int segments, rings;
};
// Level 0 is the full mesh (the Make… defaults); the coarser ones keep the rings' angular step equal to
// the segments' so a silhouette is as round seen from the side as end on.
constexpr Tessellation kDetail[kPrimitiveDetailLevels] = {{24, 16}, {16, 8}, {12, 6}, {8, 4}};

const Tessellation& DetailAt(int level) {
    // Out-of-range levels take the nearest one: -1 gives level 0 and 9 gives level 3.
    return kDetail[std::clamp(level, 0, kPrimitiveDetailLevels - 1)];
}

}  // namespace

int PrimitiveSegments(int level) {
    return DetailAt(level).segments;
}

MeshData MakePrimitive(PrimitiveType type, int level) {
    const Tessellation& t = DetailAt(level);
    switch (type) {
        case PrimitiveType::Cube:
            return MakeCube();
        case PrimitiveType::Sphere:
            return MakeSphere(0.5f, t.segments, t.rings);
        case PrimitiveType::Capsule:
            return MakeCapsule(0.5f, 2, t.segments, t.rings);
        case PrimitiveType::Cylinder:
            return MakeCylinder(0.5f, 2, t.segments);
        case PrimitiveType::Quad:
            return MakeQuad();
    }
    // Reached only when the type holds a value outside the enumeration.
    return MakeCube();
}

// The match is exact and case-sensitive, so "Cube" gives nullopt.
std::optional<PrimitiveType> PrimitiveFromName(std::string_view name) {
    if (name == "cube")
        return PrimitiveType::Cube;
    if (name == "sphere")
        return PrimitiveType::Sphere;
    if (name == "capsule")
        return PrimitiveType::Capsule;
    if (name == "cylinder")
        return PrimitiveType::Cylinder;
    if (name == "quad")
        return PrimitiveType::Quad;
    return std::nullopt;
}

// Compares each position with every point kept so far, so the cost can grow with the square of the
// vertex count. The first point of a cluster is the one kept, and merging does not chain: with
// tolerance 1, points at 0, 0.8 and 1.6 on a line leave 0 and 1.6.
std::vector<Vec3> UniquePositions(const MeshData& mesh, float tolerance) {
    std::vector<Vec3> unique;
    for (const Vec3& p : mesh.positions) {
        const bool seen = std::any_of(unique.begin(), unique.end(), [&](const Vec3& q) {
            return (p - q).SqrLength() <= tolerance * tolerance;
        });
        if (!seen) {
            unique.push_back(p);
        }
    }
    return unique;
}

}  // namespace engine::render
