/*
 * Checks the conversion from screen points to world rays and points against values worked out by
 * hand from the camera. The perspective tests share one camera setup, built anew in each test; the
 * orthographic test builds its own matrices. Screen y grows upwards here, so the window's largest
 * y is the top edge.
 */
#include <gtest/gtest.h>

#include "engine/physics/ScreenRay.h"

namespace {

using namespace engine;

// The arena camera: at (0, 11, -296) looking along +z, 21 degrees tall, on a 540 x 960 window.
struct ArenaCamera {
    Mat4 view = Mat4::Translate({0, 11, -296}).Inverse();
    Mat4 projection = Mat4::Perspective(21, 540.f / 960.f, 0.3f, 1000);
    Viewport viewport{0, 0, 540, 960};
};

TEST(ScreenRay, CentreLooksStraightAheadAndEdgesSeeTheArenaFraming) {
    const ArenaCamera c;
    const Ray centre = ScreenPointToRay({270, 480}, c.view, c.projection, c.viewport);
    EXPECT_NEAR(centre.direction.z, 1.f, 1e-5f);
    EXPECT_NEAR(centre.origin.x, 0.f, 1e-4f);
    // A ray starts on the near plane, 0.3 in front of the camera, not at the camera itself.
    EXPECT_NEAR(centre.origin.z, -296.f + 0.3f, 1e-3f);
    // At the plane z = 0 the top of the screen is at y = 11 + 296 * tan(10.5 degrees).
    const Ray top = ScreenPointToRay({270, 960}, c.view, c.projection, c.viewport);
    // Solves origin.z + t * direction.z = 0 to find where the ray crosses the arena plane.
    const float t = -top.origin.z / top.direction.z;
    EXPECT_NEAR(top.At(t).y, 11.f + 296.f * std::tan(10.5f * kDegToRad), 0.01f);
    const Ray left = ScreenPointToRay({0, 480}, c.view, c.projection, c.viewport);
    EXPECT_LT(left.direction.x, 0.f) << "screen left is world -x";
}

TEST(ScreenRay, WorldPointAtDepthLiesOnTheRay) {
    const ArenaCamera c;
    const Vec3 p = ScreenToWorldPoint({400, 700}, 10, c.view, c.projection, c.viewport);
    // Depth is measured along the view axis, not along the slanted ray: -296 + 10 = -286.
    EXPECT_NEAR(p.z, -286.f, 1e-3f);
    const Ray r = ScreenPointToRay({400, 700}, c.view, c.projection, c.viewport);
    // Projects p onto the ray and compares; the dot product is a distance along the ray only if
    // the direction has unit length.
    const Vec3 along = r.At(Vec3::Dot(p - r.origin, r.direction));
    EXPECT_NEAR(Vec3::Distance(along, p), 0.f, 1e-3f);
    // A full-width swipe at depth 10 spans about 2.1 world units.
    const float width = ScreenToWorldPoint({540, 480}, 10, c.view, c.projection, c.viewport).x -
                        ScreenToWorldPoint({0, 480}, 10, c.view, c.projection, c.viewport).x;
    // Height at depth 10 is 2 * 10 * tan(10.5 degrees), about 3.707; times 540 / 960 this gives
    // 2.085.
    EXPECT_NEAR(width, 2.085f, 0.01f);
}

TEST(ScreenRay, OrthographicRaysAreParallel) {
    const Mat4 view = Mat4::Identity();
    const Mat4 ortho = Mat4::Orthographic(-5, 5, -5, 5, 0.1f, 100);
    const Viewport vp{0, 0, 100, 100};
    const Ray a = ScreenPointToRay({0, 0}, view, ortho, vp),
              b = ScreenPointToRay({100, 100}, view, ortho, vp);
    EXPECT_NEAR(a.direction.z, 1.f, 1e-5f);
    EXPECT_NEAR(b.direction.z, 1.f, 1e-5f);
    // The rays differ in origin, not direction: screen x 0 maps to the left bound -5 and screen y
    // 100 to the upper bound 5.
    EXPECT_NEAR(a.origin.x, -5.f, 1e-4f);
    EXPECT_NEAR(b.origin.y, 5.f, 1e-4f);
}

}  // namespace
