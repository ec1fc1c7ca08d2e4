/*
 * Checks the conventions of the rotation and matrix types: angles in degrees, +z as forward, and
 * the order in which Euler angles combine. Results are compared by their effect on vectors, or by
 * the angle between rotations.
 */
#include <gtest/gtest.h>

#include "engine/math/Mat4.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quat, EulerOrderIsZThenXThenY) {
    // Rotating +z by 90 degrees of yaw points it along +x; pitch then yaw composes in that order.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    // Positive pitch turns forward downwards.
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), -Vec3::Up());
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
    const Quat q = Quat::Euler(30, 40, 50);
    // The rightmost factor acts first, so the vector is rolled, then pitched, then yawed.
    const Quat manual = Quat::AngleAxis(40, Vec3::Up()) * Quat::AngleAxis(30, Vec3::Right()) *
                        Quat::AngleAxis(50, Vec3::Forward());
    ExpectNear(q * Vec3(1, 2, 3), manual * Vec3(1, 2, 3));
}

TEST(Quat, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 10, 200}, {80, 270, 5}, {0, 180, 0}};
    for (Vec3 e : cases) {
        const Quat q = Quat::Euler(e);
        // Rotations are compared instead of angles, since one rotation has several Euler forms,
        // such as 350 and -10 degrees.
        const Quat back = Quat::Euler(q.EulerAngles());
        EXPECT_LT(Quat::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Quat, LookRotationTurnsForwardOntoTarget) {
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {0.3f, 0.5f, 0.8f}, {0, 1, 0}};
    for (Vec3 d : dirs)
        ExpectNear(Quat::LookRotation(d) * Vec3::Forward(), d.Normalized());
}

TEST(Mat4, TrsInverseAndPerspective) {
    const Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
    const Vec3 p{0.5f, -1, 2};
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    ExpectNear(m.MultiplyPoint(Vec3::Zero()), {1, 2, 3});
    // A point on the view axis at the near and far planes maps to depth -1 and +1.
    const Mat4 proj = Mat4::Perspective(60, 0.5f, 1, 100);
    // The result is -1 only if MultiplyPoint divides by w after the matrix product.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 1}).z, -1, 1e-5f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100}).z, 1, 1e-4f);
}
