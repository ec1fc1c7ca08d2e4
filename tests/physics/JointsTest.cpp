/*
 * Exercises hinge and cone-twist joints directly on the physics world, through ids instead of
 * scene objects. Before each test, SetUp makes a weightless world with one bar on a sprung,
 * limited hinge. Tests change the joint through the world's setters, let Run advance it long
 * enough to settle, then read angles and poses. The cone-twist test switches gravity on and builds
 * its own limb.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class Joints : public PhysicsFixture {
protected:
    // A flipper: a bar hinged to the world at its left end, turning about z.
    BodyId bar;
    JointId hinge;

    void SetUp() override {
        world.SetGravity({0, 0, 0});
        BodyDesc d;
        // The centre at x = 2 and the anchor at -2 in the bar's space put the hinge at the world
        // origin and the free end at x = 4.
        d.pose.position = {2, 0, 0};
        bar = world.CreateBody(d);
        world.AddShape(bar, ShapeDesc::Box({4, 0.4f, 0.4f}));
        HingeDesc h;
        h.body = bar;
        h.anchor = {-2, 0, 0};
        h.axis = {0, 0, 1};
        h.spring = {200, 10, 30};
        h.useSpring = true;
        h.limits = {-45, 45};
        h.useLimits = true;
        hinge = world.CreateHinge(h);
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            world.Step(kStep);
    }
};

TEST_F(Joints, HingeSwingsToItsSpringTargetAndKeepsItsAnchor) {
    EXPECT_NEAR(world.HingeAngle(hinge), 0.f, 1e-3f);
    Run(200);
    EXPECT_NEAR(world.HingeAngle(hinge), 30.f, 1.5f);
    const Pose p = world.GetPose(bar);
    EXPECT_NEAR(Vec3::Distance(p.TransformPoint({-2, 0, 0}), {0, 0, 0}), 0.f, 0.02f);
    // The free end is 4 from the hinge, so at 30 degrees it stands at 4 x sin 30 = 2; a turn the
    // wrong way would give -2.
    EXPECT_GT(p.TransformPoint({2, 0, 0}).y, 1.f) << "+30 degrees about +z lifts the free end";
}

TEST_F(Joints, HingeLimitsHoldAgainstTheSpringAndCanBeSwitchedOff) {
    // The target of 80 lies beyond the 45 degree limit, so the bar is pressed against the stop.
    // The range of 40 to 47 allows the limit to give slightly.
    world.SetHingeSpring(hinge, {200, 10, 80});
    Run(200);
    EXPECT_LT(world.HingeAngle(hinge), 47.f);
    EXPECT_GT(world.HingeAngle(hinge), 40.f);
    world.SetHingeUseLimits(hinge, false);
    Run(200);
    EXPECT_NEAR(world.HingeAngle(hinge), 80.f, 3.f);
    // With the spring off, the spin cleared and no gravity, nothing turns the bar, so it stays
    // near 80.
    world.SetHingeUseSpring(hinge, false);
    world.SetAngularVelocity(bar, {0, 0, 0});
    Run(10);
    EXPECT_NEAR(world.HingeAngle(hinge), 80.f, 3.f);
}

TEST_F(Joints, JointStaysThroughDisableAndIsDestroyedWithItsBody) {
    world.SetBodyEnabled(bar, false);
    Run(10);
    world.SetBodyEnabled(bar, true);
    Run(200);
    EXPECT_TRUE(world.IsAlive(hinge));
    EXPECT_NEAR(world.HingeAngle(hinge), 30.f, 1.5f);
    world.DestroyBody(bar);
    EXPECT_FALSE(world.IsAlive(hinge));
    // Stepping on checks that the world runs without the destroyed body and its joint.
    Run(2);
}

TEST_F(Joints, ConeTwistChainHangsAndRespectsSwingLimit) {
    world.SetGravity({0, -30, 0});
    // A two-link limb hanging from the world, swung hard sideways.
    BodyDesc d;
    d.pose.position = {0, -1, 0};
    const BodyId upper = world.CreateBody(d);
    world.AddShape(upper, ShapeDesc::Capsule(0.25f, 2));
    d.pose.position = {0, -3, 0};
    const BodyId lower = world.CreateBody(d);
    world.AddShape(lower, ShapeDesc::Capsule(0.25f, 2));
    ConeTwistDesc top;
    top.body = upper;
    top.anchor = {0, 1, 0};
    top.twistAxis = {0, -1, 0};
    world.CreateConeTwist(top);
    ConeTwistDesc knee;
    knee.body = lower;
    knee.connected = upper;
    // The upper link spans y from 0 to -2, and 1 above the lower link's centre at -3 is -2, so the
    // links meet end to end.
    knee.anchor = {0, 1, 0};
    knee.twistAxis = {0, -1, 0};
    knee.swingSpan1 = knee.swingSpan2 = 20;
    world.CreateConeTwist(knee);
    world.SetLinearVelocity(lower, {30, 0, 0});
    float worstBend = 0;
    for (int i = 0; i < 300; ++i) {
        world.Step(kStep);
        const Vec3 a = world.GetPose(upper).rotation * Vec3::Up();
        const Vec3 b = world.GetPose(lower).rotation * Vec3::Up();
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
        // std::max would then keep the old value and silently lose the sample, hence the clamp.
        worstBend = std::max(worstBend, std::acos(std::clamp(Vec3::Dot(a, b), -1.f, 1.f)) * kRadToDeg);
    }
    EXPECT_LT(worstBend, 35.f) << "the knee bends little past its 20 degree cone while kicked hard";
    const Vec3 a = world.GetPose(upper).rotation * Vec3::Up(), b = world.GetPose(lower).rotation * Vec3::Up();
    // Once settled, the bend may exceed the 20 degree cone by no more than 1 degree; the looser 35
    // above covers the kick.
    EXPECT_LT(std::acos(std::clamp(Vec3::Dot(a, b), -1.f, 1.f)) * kRadToDeg, 21.f);
    const Pose hang = world.GetPose(lower);
    EXPECT_NEAR(hang.position.y, -3.f, 0.2f) << "the limb settles hanging straight down";
    EXPECT_THROW(world.CreateConeTwist(ConeTwistDesc{}), std::invalid_argument);
}

}  // namespace
}  // namespace physics_test
