/*
 * Generates the point sets whose convex hulls stand for the built-in primitive meshes. Round
 * shapes are assembled from rings around the y axis, and a cap leaves out its widest ring, so each
 * shape with caps adds that ring itself. The points are unscaled.
 */
#include "engine/physics/ConvexPrimitives.h"

#include <cmath>

namespace engine {
namespace {

constexpr int kSegments = 16;  // around the y axis: enough for contact, few enough for a cheap hull
constexpr int kRings = 4;      // per hemisphere

void AddRing(std::vector<Vec3>& out, float y, float radius) {
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / kSegments;
        out.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
}

// A hemisphere of `radius` centred at `centerY`, towards +y (sign 1) or -y (sign -1), pole included.
void AddCap(std::vector<Vec3>& out, float centerY, float radius, float sign) {
    // Starts at 1 because ring 0 would be the equator, which the caller adds. r = 2 lies at 45
    // degrees, where radius 0.5 gives a height offset and a ring radius of about 0.354 each.
    for (int r = 1; r < kRings; ++r) {
        const float a = 0.5f * kPi * static_cast<float>(r) / kRings;
        AddRing(out, centerY + sign * radius * std::sin(a), radius * std::cos(a));
    }
    out.push_back({0, centerY + sign * radius, 0});
}

}  // namespace

std::vector<Vec3> ConvexHullPoints(PrimitiveMesh mesh) {
    std::vector<Vec3> out;
    switch (mesh) {
        case PrimitiveMesh::Cube:
            // The low three bits of i choose the signs of x, y and z: i = 5 gives (0.5, -0.5,
            // 0.5).
            for (int i = 0; i < 8; ++i)
                out.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
            break;
        case PrimitiveMesh::Sphere:
            // Both caps share this equator: 16 points plus 49 for each cap, 114 in all.
            AddRing(out, 0, 0.5f);
            AddCap(out, 0, 0.5f, 1);
            AddCap(out, 0, 0.5f, -1);
            break;
        case PrimitiveMesh::Capsule:
            AddRing(out, 0.5f, 0.5f);
            AddRing(out, -0.5f, 0.5f);
            AddCap(out, 0.5f, 0.5f, 1);
            AddCap(out, -0.5f, 0.5f, -1);
            break;
        case PrimitiveMesh::Cylinder:
            AddRing(out, 1.f, 0.5f);
            AddRing(out, -1.f, 0.5f);
            break;
        case PrimitiveMesh::Quad:
            out = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
            break;
    }
    return out;
}

}  // namespace engine
