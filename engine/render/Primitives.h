#pragma once
// The built-in meshes, generated on the CPU, with the usual unit dimensions: a cube of side 1, a sphere of
// diameter 1, a capsule and a cylinder 2 high and 1 across (along y), a 1 x 1 quad in the xy plane facing -z
// (towards a camera that looks along +z). All are centred on the origin; all but the quad are closed.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine::render {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Quad };

MeshData MakeCube(Vec3 size = {1, 1, 1});
MeshData MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshData MakeCapsule(float radius = 0.5f, float height = 2, int segments = 24, int rings = 16);
MeshData MakeCylinder(float radius = 0.5f, float height = 2, int segments = 24);
MeshData MakeQuad(Vec2 size = {1, 1});
MeshData MakePrimitive(PrimitiveType type);

// "cube", "sphere", "capsule", "cylinder", "quad" (the names content uses); nullopt for anything else.
std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);

// The distinct vertex positions (seams and duplicated corners merged): the point cloud for a convex hull.
std::vector<Vec3> UniquePositions(const MeshData& mesh, float tolerance = 1e-5f);

}  // namespace engine::render
