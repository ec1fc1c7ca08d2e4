/*
 * Reduces a camera pass to a few constants, then uses them to pick a mesh level for each draw. The
 * constructor tabulates the largest pixel radius each level may serve; LevelOf estimates the
 * draw's radius at its nearest point and looks it up.
 */
#include "engine/render/PrimitiveDetail.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979323846f;

constexpr float kRoundRadius = 0.5f;  // of every round unit primitive

float RowLength(const Mat4& m, int row) {
    return std::sqrt(m.m[0][row] * m.m[0][row] + m.m[1][row] * m.m[1][row] + m.m[2][row] * m.m[2][row]);
}

float ColumnLength(const Mat4& m, int column) {
    return Vec3{m.m[column][0], m.m[column][1], m.m[column][2]}.Length();
}

}  // namespace

// The clip range -1 to 1 spans the whole viewport, hence the factor 0.5. With 24, 16, 12 and 8
// segments the table holds about 58, 26, 14.7 and 6.6 pixels.
PrimitiveDetail::PrimitiveDetail(const Mat4& viewProjection, Vec2 viewportPixels)
    : viewProjection_(viewProjection),
      pixelsPerUnit_(std::max(RowLength(viewProjection, 0) * viewportPixels.x,
                              RowLength(viewProjection, 1) * viewportPixels.y) *
                     0.5f),
      wPerUnit_(RowLength(viewProjection, 3)) {
    for (int level = 0; level < kPrimitiveDetailLevels; ++level) {
        largestRadius_[static_cast<size_t>(level)] =
            kSilhouetteTolerancePixels / (1 - std::cos(kPi / static_cast<float>(PrimitiveSegments(level))));
    }
}

int PrimitiveDetail::LevelOf(PrimitiveType type, const Mat4& model) const {
    float bound = 0.5f;  // radius of the unit shape's bounding sphere
    switch (type) {
        case PrimitiveType::Sphere:
            break;
        case PrimitiveType::Capsule:
            bound = 1;
            break;
        case PrimitiveType::Cylinder:
            bound = std::sqrt(1.25f);
            break;
        case PrimitiveType::Cube:
        case PrimitiveType::Quad:
            return 0;
    }
    const float scale = std::max({ColumnLength(model, 0), ColumnLength(model, 1), ColumnLength(model, 2)});
    const Mat4& vp = viewProjection_;
    const float* centre = model.m[3];
    const float w = vp.m[0][3] * centre[0] + vp.m[1][3] * centre[1] + vp.m[2][3] * centre[2] + vp.m[3][3];
    // Clip w falls by at most wPerUnit_ per world unit, so this is its value at the bounding
    // sphere's nearest point.
    const float nearestW = w - wPerUnit_ * bound * scale;
    // Written as a negated comparison so that a NaN also ends at the full mesh.
    if (!(nearestW > 1e-4f) || !std::isfinite(scale)) {
        return 0;
    }
    const float pixels = kRoundRadius * scale * pixelsPerUnit_ / nearestW;
    // Tries the coarsest level first: a radius of 20 pixels fails levels 3 and 2 and settles on
    // level 1.
    for (int level = kPrimitiveDetailLevels - 1; level > 0; --level) {
        if (pixels <= largestRadius_[static_cast<size_t>(level)]) {
            return level;
        }
    }
    return 0;
}

}  // namespace engine::render
