/*
 * Checks vector comparisons and swizzles, distances measured in the XZ plane, projection onto a
 * line, and the bit mask built from the physics layer table. The vector and plane checks pass
 * plain values, while the mask test needs a World because the ignored layer pairs are engine
 * state.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/UtilsMath.h"
#include "core/VectorExtensions.h"
#include "engine/physics/PhysicsModule.h"
#include "tests/core/World.h"

namespace {

using namespace Tarnwick::Common::Extensions;
namespace Utils = Tarnwick::Common::Misc::Utils;
using engine::Vec2;
using engine::Vec3;

TEST(VectorFunctions, ApproxEqIncludesSigmaAndSwizzlesDropTheRightAxis) {
    // 0.25 and both coordinates are exact in binary, so the differences equal sigma exactly and
    // show that the limit itself is accepted.
    EXPECT_TRUE(Vector2Extension::ApproxEq({1, 1}, {1.25f, 0.75f}, 0.25f));
    EXPECT_FALSE(Vector2Extension::ApproxEq({1, 1}, {1, 1.5f}, 0.25f));
    EXPECT_TRUE(Vector3Extension::ApproxEq({1, 2, 3}, {1, 2, 3.0005f}));
    EXPECT_FALSE(Vector3Extension::ApproxEq({1, 2, 3}, {1, 2, 3.002f}));
    EXPECT_EQ(Vector3Extension::GetXZ({1, 2, 3}), Vec2(1, 3));
    EXPECT_EQ(Vector3Extension::GetX0Z({1, 2, 3}), Vec3(1, 0, 3));
    EXPECT_EQ(Vector3Extension::GetXY0({1, 2, 3}), Vec3(1, 2, 0));
}

TEST(PlaneFunctions, DistancesIgnoreHeightAndTheBoundIsExclusive) {
    EXPECT_EQ(Utils::Math::PlaneDistSquared({0, 5, 0}, {3, -7, 4}), 25.f);
    // The XZ offset (3, 4) is exactly 5 long. At that bound the pair counts as farther, not
    // closer, and the height of 9 plays no part.
    EXPECT_FALSE(Utils::Math::IsPlaneDistCloser({0, 0, 0}, {3, 9, 4}, 5));
    EXPECT_TRUE(Utils::Math::IsPlaneDistFarther({0, 0, 0}, {3, 9, 4}, 5));
    EXPECT_TRUE(Utils::Math::IsPlaneDistCloser({0, 0, 0}, {3, 9, 4}, 5.01f));
}

TEST(PlaneFunctions, ProjectionOntoTheWholeLine) {
    const struct {
        Vec3 point, a, b, expected;
    } cases[] = {
        {{1, 5, 0}, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}},      // inside the segment
        {{7, -3, 2}, {0, 0, 0}, {2, 0, 0}, {7, 0, 0}},     // beyond b: not clamped
        {{-4, 1, 0}, {1, 1, 1}, {2, 2, 2}, {-1, -1, -1}},  // before a, diagonal line
        {{3, 4, 5}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},      // coincident points: a
    };
    for (const auto& c : cases) {
        // For the diagonal case, the offset from a is (-5, 0, -1) and the direction is (1, 1, 1).
        // Their dot product, -6, over the squared length, 3, gives -2, so the result is a minus
        // two directions: (-1, -1, -1).
        const Vec3 p = Utils::Math::GetProjection(c.point, c.a, c.b);
        EXPECT_TRUE(Vector3Extension::ApproxEq(p, c.expected, 1e-5f))
            << p.x << "," << p.y << "," << p.z << " expected " << c.expected.x;
    }
}

TEST(PhysicsLayerMask, FollowsTheLayerCollisionTableBothWays) {
    coretest::World w;
    EXPECT_EQ(Utils::GetPhysicsLayerMask(0), 0xffffffffu);
    engine::Physics::IgnoreLayerCollision(3, 5);
    engine::Physics::IgnoreLayerCollision(3, 31);
    // Each ignored layer clears its own bit. The pairs were set from layer 3 only, yet layer 5
    // must lose bit 3 as well.
    EXPECT_EQ(Utils::GetPhysicsLayerMask(3), ~((1u << 5) | (1u << 31)));
    EXPECT_EQ(Utils::GetPhysicsLayerMask(5), ~(1u << 3));
    EXPECT_THROW(Utils::GetPhysicsLayerMask(32), std::out_of_range);
    EXPECT_THROW(Utils::GetPhysicsLayerMask(-1), std::out_of_range);
}

}  // namespace
