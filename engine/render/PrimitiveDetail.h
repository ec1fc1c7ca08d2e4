#pragma once
// Which level of detail (Primitives.h) a round primitive is drawn at: the coarsest whose outline stays
// within kSilhouetteTolerancePixels of the true curve at the size the draw takes on screen, so a crowd of
// small figures costs a fraction of the triangles while anything large keeps the full mesh.
//
// The bound: an n-gon inscribed in a circle of R pixels strays from it by at most R (1 - cos(pi / n)). A
// draw's scale turns the round parts into ellipses, and the polygon into the same affine image, whose
// error is at most the circle's times the largest scale (the longest column of the model matrix); the
// nearest point of the primitive's bounding sphere sets the perspective scale. Whatever may reach the
// camera's plane takes level 0, as do cubes and quads (one level only).
// Stateless: the same pose gives the same level every frame, and a switch between neighbouring levels
// moves the outline by less than the tolerance, so there is no popping to hide.
#include <array>

#include "engine/math/Mat4.h"
#include "engine/render/Primitives.h"

namespace engine::render {

inline constexpr float kSilhouetteTolerancePixels = 0.5f;

class PrimitiveDetail {
public:
    // One camera pass: its view-projection and the viewport it draws into, in pixels.
    PrimitiveDetail(const Mat4& viewProjection, Vec2 viewportPixels);

    int LevelOf(PrimitiveType type, const Mat4& model) const;

private:
    Mat4 viewProjection_;
    float pixelsPerUnit_ = 0;                                    // at clip w = 1
    float wPerUnit_ = 0;                                         // how fast clip w can change per world unit
    std::array<float, kPrimitiveDetailLevels> largestRadius_{};  // pixels each level keeps within tolerance
};

}  // namespace engine::render
