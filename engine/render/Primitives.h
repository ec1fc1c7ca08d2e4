#pragma once
// The built-in meshes, generated on the CPU, with the usual unit dimensions: a cube of side 1, a sphere of
// diameter 1, a capsule and a cylinder 2 high and 1 across (along y), a 1 x 1 quad in the xy plane facing -z
// (towards a camera that looks along +z). All are centred on the origin; all but the quad are closed.
//
// Levels of detail: the round primitives (sphere, capsule, cylinder) come in kPrimitiveDetailLevels
// tessellations, level 0 the finest (24 segments around, 16 rings), each further level coarser (16, 12, 8
// segments, rings at the same angular step). Which level a draw takes is chosen from its size on screen
// (PrimitiveDetail.h). Cubes and quads are exact at level 0, which every level gives them.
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

constexpr int kPrimitiveDetailLevels = 4;
// Segments around the round primitives at `level` (clamped to the levels there are): 24, 16, 12, 8.
int PrimitiveSegments(int level);
// The primitive at a level of detail (clamped to the levels there are; see above).
MeshData MakePrimitive(PrimitiveType type, int level = 0);

// "cube", "sphere", "capsule", "cylinder", "quad" (the names content uses); nullopt for anything else.
std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);

// The distinct vertex positions (seams and duplicated corners merged): the point cloud for a convex hull.
std::vector<Vec3> UniquePositions(const MeshData& mesh, float tolerance = 1e-5f);

}  // namespace engine::render
