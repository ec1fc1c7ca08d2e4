/*
 * Drives the physics world through its public calls and checks how single bodies move, sleep,
 * bounce and get rejected. Tests set up bodies and shapes, step by kStep, then read poses and
 * velocities back through handles. The expected numbers imply a step of 0.02 s, so 50 steps make
 * one second. Most tests use the world held by the fixture; those that compare runs build their
 * own, so that nothing carries over.
 */
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using BodyBehaviour = PhysicsFixture;

// A ball at 85 units/s against a wall 0.2 thick: swept collision stops it; without it, it tunnels.
TEST_F(BodyBehaviour, FastBallDoesNotTunnelThroughThinWall) {
    // At 85 units/s the ball covers 1.7 units a step, so it goes from about x = 8.5 to 10.2
    // between two steps, already past the wall's middle at 10.05. The second pass, without the
    // sweep, proves that the setup really needs it.
    for (bool continuous : {true, false}) {
        PhysicsWorld w;
        w.SetGravity({0, 0, 0});
        BodyDesc wall;
        wall.type = BodyType::Static;
        wall.pose.position = {10.05f, 0, 0};
        w.AddShape(w.CreateBody(wall), ShapeDesc::Box({0.2f, 20, 20}));
        BodyDesc ball;
        ball.continuousCollision = continuous;
        const BodyId b = w.CreateBody(ball);
        w.AddShape(b,
                   ShapeDesc::Sphere(0.25f).WithMaterial({0, 1, CombineRule::Maximum, CombineRule::Maximum}));
        w.SetLinearVelocity(b, {85, 0, 0});
        for (int i = 0; i < 50; ++i)
            w.Step(kStep);
        if (continuous) {
            // With a bounce of 1 combined by Maximum the wall's own material cannot lower it, so
            // the ball should return at close to its full speed; -40 leaves ample slack.
            EXPECT_LT(w.GetPose(b).position.x, 10.f);
            EXPECT_LT(w.LinearVelocity(b).x, -40.f) << "it bounced back";
        } else {
            EXPECT_GT(w.GetPose(b).position.x, 10.f) << "the case is hard enough to need the sweep";
        }
    }
}

TEST_F(BodyBehaviour, ZeroSleepThenNewVelocityWakesTheBall) {
    const BodyId b = Ball({0, 0, 0});
    world.SetLinearVelocity(b, {0, 0, 0});
    world.SetAngularVelocity(b, {0, 0, 0});
    world.Sleep(b);
    EXPECT_TRUE(world.IsSleeping(b));
    world.Step(kStep);
    // Exact equality is intended: a sleeping body is not integrated at all, so not even a rounding
    // error may appear.
    EXPECT_EQ(world.GetPose(b).position, Vec3(0, 0, 0)) << "a sleeping body does not fall";
    world.SetLinearVelocity(b, {1, 1, 1});
    EXPECT_FALSE(world.IsSleeping(b));
    world.Step(kStep);
    EXPECT_GT(world.GetPose(b).position.x, 0.f);
}

TEST_F(BodyBehaviour, GravityDragAndAxisLocks) {
    const BodyId floating = Ball({0, 0, 0});
    world.SetUseGravity(floating, false);
    // Drifts past x = 10 after about 0.7 s, when the locked ball starting there is already some 2
    // units away along z, so the two do not disturb each other.
    const BodyId dragged = Ball({5, 0, 0});
    world.SetUseGravity(dragged, false);
    world.SetDrag(dragged, 1.f, 0.f);
    world.SetLinearVelocity(dragged, {10, 0, 0});
    const BodyId locked = Ball({10, 0, 0});
    world.SetConstraints(locked, kFreezePositionY | kFreezeRotationZ);
    world.SetLinearVelocity(locked, {0, 0, 3});
    // Set after the bodies have opted out of gravity, so the test also requires that a later
    // change of world gravity leaves the opt-out in force.
    world.SetGravity({0, -30, 0});
    for (int i = 0; i < 50; ++i)
        world.Step(kStep);
    EXPECT_EQ(world.GetPose(floating).position, Vec3(0, 0, 0));
    EXPECT_NEAR(world.LinearVelocity(dragged).x, 10.f * std::exp(-1.f), 0.1f) << "drag 1 for 1 s";
    // The lock has to hold y at exactly 0 against a gravity of -30, while z stays free and covers
    // 3 units in the second.
    EXPECT_EQ(world.GetPose(locked).position.y, 0.f);
    EXPECT_NEAR(world.GetPose(locked).position.z, 3.f, 0.01f);
}

TEST_F(BodyBehaviour, InterpolatedPoseBlendsTheLastStepAndTeleportDoesNotBlend) {
    const BodyId b = Ball({0, 0, 0});
    world.SetUseGravity(b, false);
    world.SetLinearVelocity(b, {10, 0, 0});
    world.Step(kStep);
    // The factor runs from the pose before the last step (0) to the current one (1). One step at
    // 10 units/s covers 0.2, so halfway is 0.1.
    EXPECT_NEAR(world.InterpolatedPose(b, 0.f).position.x, 0.f, 1e-5f);
    EXPECT_NEAR(world.InterpolatedPose(b, 0.5f).position.x, 0.1f, 1e-4f);
    EXPECT_NEAR(world.InterpolatedPose(b, 1.f).position.x, 0.2f, 1e-4f);
    world.SetPose(b, {{50, 0, 0}, {}});
    // A teleport has to replace the earlier pose as well; otherwise factor 0 would still give x =
    // 0 and the body would be drawn sweeping across the gap.
    EXPECT_EQ(world.InterpolatedPose(b, 0.f).position, Vec3(50, 0, 0));
}

// When two rules differ, the stronger one is applied to both values. The four checks fix the order
// as Average, Minimum, Multiply, Maximum: Minimum against Multiply gives 0.5 x 0.6 = 0.3, not 0.5.
TEST_F(BodyBehaviour, MaterialsCombineByTheHigherPriorityRule) {
    EXPECT_FLOAT_EQ(CombineMaterialValue(0.2f, CombineRule::Average, 0.6f, CombineRule::Average), 0.4f);
    EXPECT_FLOAT_EQ(CombineMaterialValue(0.2f, CombineRule::Minimum, 0.6f, CombineRule::Average), 0.2f);
    EXPECT_FLOAT_EQ(CombineMaterialValue(0.5f, CombineRule::Minimum, 0.6f, CombineRule::Multiply), 0.3f);
    EXPECT_FLOAT_EQ(CombineMaterialValue(1.f, CombineRule::Maximum, 0.f, CombineRule::Multiply), 1.f);
    // In the world: a bouncy ball (Maximum) on a dead floor comes back up; a dead ball does not.
    StaticBox({0, -0.5f, 0}, {20, 1, 20});
    const BodyId bouncy = Ball({-3, 5, 0});
    world.SetShapeMaterial(world.BodyShapes(bouncy)[0],
                           {0.f, 1.f, CombineRule::Average, CombineRule::Maximum});
    const BodyId dead = Ball({3, 5, 0});
    float bouncyPeak = 0, deadPeak = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step(kStep);
        // Skips the first fall, since the starting height of 5 would otherwise count as the peak
        // for both balls.
        if (i > 50) {
            bouncyPeak = std::max(bouncyPeak, world.GetPose(bouncy).position.y);
            deadPeak = std::max(deadPeak, world.GetPose(dead).position.y);
        }
    }
    EXPECT_GT(bouncyPeak, 3.f);
    EXPECT_LT(deadPeak, 0.7f);
}

// Shapes whose rules are both Multiply bounce off each other through the bodies' own values; any other rule
// on either side is combined per contact. Materials changed on a live shape move a body between the two.
TEST_F(BodyBehaviour, MultiplyMaterialsBounceAsTheRulesSayAndFollowLiveChanges) {
    // Both values of bounce, 1 and 0, appear under Multiply, so the product alone decides: 1 x 1
    // bounces, 1 x 0 does not.
    const PhysicsMaterial springy{0.f, 1.f, CombineRule::Multiply, CombineRule::Multiply};
    const PhysicsMaterial dead{0.f, 0.f, CombineRule::Multiply, CombineRule::Multiply};
    const PhysicsMaterial deadAverage{0.f, 0.f, CombineRule::Average, CombineRule::Average};
    const PhysicsMaterial springyMaximum{0.f, 1.f, CombineRule::Maximum, CombineRule::Maximum};
    // One floor and ball pair: ballLater replaces the ball's material after the first step, and
    // equals ball where nothing is meant to change.
    struct Case {
        const char* name;
        PhysicsMaterial floor, ball, ballLater;
        bool bounces;
    } cases[] = {
        {"Multiply on Multiply, both springy", springy, springy, springy, true},
        {"Multiply beats Average: 1 x 0", deadAverage, springy, springy, false},
        {"the ball's bounce taken away while it falls", springy, springy, dead, false},
        {"Maximum set on the ball while it falls", dead, springy, springyMaximum, true},
    };
    // Floors are 8 wide and 20 apart, at x = -30, -10, 10 and 30, so the cases share one world
    // without touching.
    float x = -30;
    // Holds pointers into the cases array, which must stay in place until the final checks.
    std::vector<std::pair<const Case*, BodyId>> balls;
    for (const Case& c : cases) {
        const BodyId floor = StaticBox({x, -0.5f, 0}, {8, 1, 8});
        world.SetShapeMaterial(world.BodyShapes(floor)[0], c.floor);
        const BodyId ball = Ball({x, 5, 0});
        world.SetShapeMaterial(world.BodyShapes(ball)[0], c.ball);
        balls.push_back({&c, ball});
        x += 20;
    }
    // One step in the air makes the first material live before it is swapped; the change must then
    // take effect without recreating the shape, and well before the ball lands.
    world.Step(kStep);
    for (auto& [c, ball] : balls)
        world.SetShapeMaterial(world.BodyShapes(ball)[0], c->ballLater);
    std::vector<float> peaks(balls.size(), 0.f);
    for (int i = 0; i < 100; ++i) {
        world.Step(kStep);
        for (std::size_t k = 0; k < balls.size(); ++k)
            if (i > 50)
                peaks[k] = std::max(peaks[k], world.GetPose(balls[k].second).position.y);
    }
    for (std::size_t k = 0; k < balls.size(); ++k) {
        // The last case shows the rule's weight: Maximum over a dead Multiply floor gives max(0,
        // 1) = 1, where a product would give 0.
        if (balls[k].first->bounces)
            EXPECT_GT(peaks[k], 3.f) << balls[k].first->name;
        else
            EXPECT_LT(peaks[k], 0.7f) << balls[k].first->name;
    }
}

TEST_F(BodyBehaviour, BadDescriptionsAreRejectedByName) {
    const BodyId b = world.CreateBody({});
    EXPECT_THROW(world.AddShape(b, ShapeDesc::Box({1, 0, 1}).Named("Floor")), std::invalid_argument);
    EXPECT_THROW(world.AddShape(b, ShapeDesc::Sphere(1).OnLayer(40)), std::invalid_argument);
    // Two points span no volume, so they cannot form a convex solid.
    EXPECT_THROW(world.AddShape(b, ShapeDesc::Convex({{0, 0, 0}, {1, 0, 0}})), std::invalid_argument);
    BodyDesc massless;
    massless.mass = 0;
    EXPECT_THROW(world.CreateBody(massless), std::invalid_argument);
    EXPECT_THROW(world.Step(0), std::invalid_argument);
    // Repeats the rejected box from above to read its message, which has to contain the shape's
    // name so that bad content can be traced. That it throws at all is asserted earlier.
    try {
        world.AddShape(b, ShapeDesc::Box({1, 0, 1}).Named("Floor"));
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Floor"), std::string::npos);
    }
    world.DestroyBody(b);
    EXPECT_FALSE(world.IsAlive(b));
    // A destroyed handle behaves differently by kind of call: adding to it throws, while reading
    // its pose gives a default one.
    EXPECT_THROW(world.AddShape(b, ShapeDesc::Sphere(1)), std::invalid_argument);
    EXPECT_EQ(world.GetPose(b), Pose{}) << "dead handles read as empty";
}

TEST_F(BodyBehaviour, ConvexMeshFromVerticesRestsOnItsFace) {
    StaticBox({0, -0.5f, 0}, {20, 1, 20});
    std::vector<Vec3> cube;
    // The three low bits of i pick the sign on x, y and z, which yields the eight corners of a
    // unit cube: i = 5 (binary 101) gives {0.5, -0.5, 0.5}.
    for (int i = 0; i < 8; ++i)
        cube.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    const BodyId b = world.CreateBody({.pose = {{0, 3, 0}, {}}});
    world.AddShape(b, ShapeDesc::Convex(cube));
    for (int i = 0; i < 150; ++i)
        world.Step(kStep);
    // The floor's top is at y = 0, so a cube lying flat has its centre half an edge above it.
    EXPECT_NEAR(world.GetPose(b).position.y, 0.5f, 0.05f);
}

// Two worlds fed the same content and inputs give bit-identical poses after 1,000 steps.
TEST_F(BodyBehaviour, DeterministicOverAThousandSteps) {
    // Fills a world with the same content in the same order on each call. Starting speeds come
    // from the loop index, not from a random source, and bodies are listed in creation order so
    // that equal indices can be compared.
    const auto build = [](PhysicsWorld& w, std::vector<BodyId>& bodies) {
        w.SetGravity({0, -30, 0});
        BodyDesc s;
        s.type = BodyType::Static;
        const BodyId arena = w.CreateBody(s);
        // Floor and four walls leave a space 62 wide and 8 deep, which keeps the bodies in and
        // colliding for the whole run.
        w.AddShape(arena, ShapeDesc::Box({62, 1, 8}, {0, -0.5f, 0}));
        w.AddShape(arena, ShapeDesc::Box({1, 60, 8}, {-31.5f, 30, 0}));
        w.AddShape(arena, ShapeDesc::Box({1, 60, 8}, {31.5f, 30, 0}));
        w.AddShape(arena, ShapeDesc::Box({62, 60, 1}, {0, 30, -4.5f}));
        w.AddShape(arena, ShapeDesc::Box({62, 60, 1}, {0, 30, 4.5f}));
        for (int i = 0; i < 12; ++i) {
            BodyDesc d;
            d.pose.position = {-20.f + 3.5f * i, 3.f + (i % 4) * 2.f, 0};
            d.continuousCollision = true;
            const BodyId b = w.CreateBody(d);
            w.AddShape(b, ShapeDesc::Sphere(0.8f).WithMaterial(
                              {0.5f, 1, CombineRule::Average, CombineRule::Maximum}));
            w.SetLinearVelocity(b, {std::sin(i * 1.3f) * 30.f, std::cos(i * 0.7f) * 30.f, 0});
            bodies.push_back(b);
        }
        BodyId previous;
        for (int i = 0; i < 6; ++i) {
            BodyDesc d;
            d.pose.position = {0, 10.f + 2.2f * i, 0};
            const BodyId b = w.CreateBody(d);
            w.AddShape(b, ShapeDesc::Capsule(0.4f, 2));
            // A default handle tests false, so the first capsule gets no joint and each later one
            // hangs on to the one before.
            if (previous) {
                ConeTwistDesc j;
                j.body = b;
                j.connected = previous;
                // Half the 2.2 spacing below the capsule's centre, which is the midpoint between
                // the two linked bodies.
                j.anchor = {0, -1.1f, 0};
                w.CreateConeTwist(j);
            }
            previous = b;
            bodies.push_back(b);
        }
    };
    PhysicsWorld a, b;
    std::vector<BodyId> ba, bb;
    build(a, ba);
    build(b, bb);
    std::size_t eventsA = 0, eventsB = 0;
    for (int i = 0; i < 1000; ++i) {
        // Both worlds advance in turn, so any state leaking from one to the other would make them
        // drift apart.
        a.Step(kStep);
        b.Step(kStep);
        eventsA += a.Events().size();
        eventsB += b.Events().size();
    }
    for (std::size_t i = 0; i < ba.size(); ++i) {
        const Pose pa = a.GetPose(ba[i]), pb = b.GetPose(bb[i]);
        // Compares bytes rather than values, which is stricter than ==: 0.0 and -0.0 would count
        // as different.
        EXPECT_EQ(std::memcmp(&pa, &pb, sizeof(Pose)), 0) << "body " << i;
    }
    EXPECT_EQ(eventsA, eventsB);
    // Equal counts would prove little if nothing had collided.
    EXPECT_GT(eventsA, 0u);
}

}  // namespace
}  // namespace physics_test
