/*
 * Checks the built-in meshes for what drawing them relies on: matching array sizes, unit normals,
 * indices in range, outward winding, the expected size and a surface without holes. A table runs
 * the same checks over full and coarser shapes, with IsClosed judging the holes. The later tests
 * fix vertex and triangle counts and how levels of detail shrink and clamp.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "engine/render/Primitives.h"

namespace {

using namespace engine;
using namespace engine::render;

// Counts how often each undirected edge (between welded positions) is used: a closed surface uses each
// exactly twice.
bool IsClosed(const MeshData& m) {
    // Meshes repeat a position where faces need different normals: a cube has 24 vertices for 8
    // corners. Edges compared by vertex index would look open between faces, so they are compared
    // by position.
    const std::vector<Vec3> unique = UniquePositions(m);
    auto weld = [&](uint32_t i) {
        for (size_t k = 0; k < unique.size(); ++k) {
            // The length is squared, so 1e-10 means positions within 1e-5 of each other.
            if ((unique[k] - m.positions[i]).SqrLength() < 1e-10f) {
                return k;
            }
        }
        return unique.size();
    };
    std::map<std::pair<size_t, size_t>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            // The remainder closes the triangle: its edges join corners 0-1, 1-2 and 2-0.
            size_t a = weld(m.indices[t + e]), b = weld(m.indices[t + (e + 1) % 3]);
            // Neighbouring triangles run along a shared edge in opposite directions. With the
            // smaller number first, 3-7 and 7-3 count as one edge.
            edges[{std::min(a, b), std::max(a, b)}]++;
        }
    }
    for (const auto& [edge, count] : edges) {
        // A quad fails here: its diagonal is used twice, but its four outer edges once each.
        if (count != 2) {
            return false;
        }
    }
    // A mesh without triangles has no faulty edge, but it is not closed either.
    return !edges.empty();
}

struct PrimitiveCase {
    const char* name;
    MeshData mesh;
    bool closed;
    Vec3 extent;  // half size of the bounding box
};

TEST(Primitives, ShapesAreWellFormed) {
    // Coarser levels have the same extents as the full mesh, so changing the level does not change
    // a shape's size.
    const PrimitiveCase cases[] = {
        {"cube", MakeCube(), true, {0.5f, 0.5f, 0.5f}},
        {"sphere", MakeSphere(), true, {0.5f, 0.5f, 0.5f}},
        {"capsule", MakeCapsule(), true, {0.5f, 1.f, 0.5f}},
        {"cylinder", MakeCylinder(), true, {0.5f, 1.f, 0.5f}},
        {"quad", MakeQuad(), false, {0.5f, 0.5f, 0.f}},
        {"sphere, level 1", MakePrimitive(PrimitiveType::Sphere, 1), true, {0.5f, 0.5f, 0.5f}},
        {"sphere, coarsest", MakePrimitive(PrimitiveType::Sphere, 3), true, {0.5f, 0.5f, 0.5f}},
        {"capsule, level 2", MakePrimitive(PrimitiveType::Capsule, 2), true, {0.5f, 1.f, 0.5f}},
        {"capsule, coarsest", MakePrimitive(PrimitiveType::Capsule, 3), true, {0.5f, 1.f, 0.5f}},
        {"cylinder, coarsest", MakePrimitive(PrimitiveType::Cylinder, 3), true, {0.5f, 1.f, 0.5f}},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData& m = c.mesh;
        ASSERT_GT(m.TriangleCount(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        EXPECT_EQ(m.normals.size(), m.VertexCount());
        EXPECT_EQ(m.uvs.size(), m.VertexCount());
        Vec3 maxAbs;
        for (size_t i = 0; i < m.VertexCount(); ++i) {
            EXPECT_NEAR(m.normals[i].Length(), 1.f, 1e-5f);
            for (int a = 0; a < 3; ++a) {
                // The largest distance from the origin equals the half size because the shapes are
                // centred on the origin.
                maxAbs[a] = std::max(maxAbs[a], std::abs(m.positions[i][a]));
            }
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(maxAbs[a], c.extent[a], 1e-4f);
        }
        for (uint32_t index : m.indices) {
            // ASSERT and not EXPECT: the winding loop below looks up positions and normals by
            // these indices and must not run with one out of range.
            ASSERT_LT(index, m.VertexCount());
        }
        // Winding: the face normal Cross(b - a, c - a) points the way of the vertex normals (outwards).
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                       cc = m.positions[m.indices[t + 2]];
            const Vec3 face = Vec3::Cross(b - a, cc - a);
            // The sum of the three corner normals stands for the outward direction on curved
            // shapes too. A triangle without area has a zero face normal and fails as well.
            EXPECT_GT(Vec3::Dot(face, m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] +
                                          m.normals[m.indices[t + 2]]),
                      0.f);
        }
        EXPECT_EQ(IsClosed(m), c.closed);
    }
}

TEST(Primitives, CountsAndNames) {
    EXPECT_EQ(MakeCube().VertexCount(), 24u);
    EXPECT_EQ(MakeCube().TriangleCount(), 12u);
    EXPECT_EQ(MakeQuad().TriangleCount(), 2u);
    EXPECT_EQ(UniquePositions(MakeCube()).size(), 8u);
    // 4 stacks leave 3 rings of 8 positions between the poles, and the 2 poles make 26. Vertices
    // repeated at the same place count once.
    EXPECT_EQ(UniquePositions(MakeSphere(0.5f, 8, 4)).size(), 8u * 3 + 2);
    EXPECT_EQ(MakeQuad().normals[0], (Vec3{0, 0, -1})) << "faces a camera looking along +z";
    EXPECT_EQ(PrimitiveFromName("capsule"), PrimitiveType::Capsule);
    // Names are matched with their case, so only the lower-case form is known.
    EXPECT_FALSE(PrimitiveFromName("Cube"));
    EXPECT_EQ(MakePrimitive(PrimitiveType::Cylinder).TriangleCount(), MakeCylinder().TriangleCount());
}

TEST(Primitives, EachLevelOfDetailIsCoarserAndLevelZeroIsTheFullMesh) {
    EXPECT_EQ(MakePrimitive(PrimitiveType::Sphere, 0).TriangleCount(), MakeSphere().TriangleCount());
    EXPECT_EQ(MakePrimitive(PrimitiveType::Capsule, 0).TriangleCount(), MakeCapsule().TriangleCount());
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        SCOPED_TRACE(static_cast<int>(type));
        for (int level = 1; level < kPrimitiveDetailLevels; ++level) {
            EXPECT_LT(MakePrimitive(type, level).TriangleCount(),
                      MakePrimitive(type, level - 1).TriangleCount());
        }
        // A level past the last one gives the coarsest mesh, so callers need not limit it
        // themselves.
        EXPECT_EQ(MakePrimitive(type, 99).TriangleCount(),
                  MakePrimitive(type, kPrimitiveDetailLevels - 1).TriangleCount());
    }
    EXPECT_EQ(MakePrimitive(PrimitiveType::Capsule, kPrimitiveDetailLevels - 1).TriangleCount(), 64u);
    EXPECT_EQ(MakePrimitive(PrimitiveType::Cube, 3).TriangleCount(), 12u) << "one level only";
}

}  // namespace
