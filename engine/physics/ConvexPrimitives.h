#pragma once
// Hull points of the built-in primitive meshes, in the meshes' own space, for convex mesh colliders. The
// shapes match the renderer's primitives: unit cube and sphere (diameter 1), capsule 2 tall with radius 0.5
// along y, cylinder 2 tall with radius 0.5 along y, and the unit quad in the xy plane (flat: a hull of
// zero thickness, which Bullet's collision margin makes usable).
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Quad };

std::vector<Vec3> ConvexHullPoints(PrimitiveMesh mesh);

}  // namespace engine
