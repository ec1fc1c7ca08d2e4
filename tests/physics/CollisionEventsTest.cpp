/*
 * Checks what the world reports when shapes touch, stay together and part, along with layer
 * filtering, raycasts and a moving kinematic body. Each step yields a batch of events that the
 * tests read before stepping again. A touch is reported once from each side, with self and other
 * swapped, so tests pick the side they want by its shape. Events name shapes rather than just
 * bodies, which lets one compound platform tell its parts apart.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Gives each test one body with three shapes on layer 1. Being kinematic, it stays put under
// gravity and under the balls that land on it.
class CollisionEvents : public PhysicsFixture {
protected:
    BodyId platform;
    ShapeId left, center, right;

    // A kinematic three-part platform 6 wide: Left | Center | Right.
    void SetUp() override {
        BodyDesc d;
        d.kinematic = true;
        platform = world.CreateBody(d);
        // The parts meet without gaps: Left covers x from -3 to -1.5, Center up to 1.5 and Right
        // up to 3. Their tops are at y = 0.25.
        left = world.AddShape(platform,
                              ShapeDesc::Box({1.5f, 0.5f, 2}, {-2.25f, 0, 0}).Named("Left").OnLayer(1));
        center = world.AddShape(platform, ShapeDesc::Box({3, 0.5f, 2}).Named("Center").OnLayer(1));
        right = world.AddShape(platform,
                               ShapeDesc::Box({1.5f, 0.5f, 2}, {2.25f, 0, 0}).Named("Right").OnLayer(1));
    }
};

TEST_F(CollisionEvents, BallOnPlatformReportsNamedPartWithContactsAndNormals) {
    const BodyId ball = Ball({0, 5, 0});
    const ShapeId ballShape = world.BodyShapes(ball)[0];
    std::vector<PhysicsEvent> begins;
    // Ends at the first step that reports a touch, and keeps copies because the next step brings a
    // new batch.
    for (int i = 0; i < 100 && begins.empty(); ++i) {
        world.Step(kStep);
        for (const PhysicsEvent& e : world.Events())
            if (e.kind == PhysicsEventKind::CollisionEnter)
                begins.push_back(e);
    }
    // One touch, two records: one seen from the ball, one from the platform.
    ASSERT_EQ(begins.size(), 2u);
    // The order of the two records is not relied on; they are told apart by self.
    const PhysicsEvent& onBall = begins[0].self == ballShape ? begins[0] : begins[1];
    const PhysicsEvent& onPlatform = begins[0].self == ballShape ? begins[1] : begins[0];
    EXPECT_EQ(world.ShapeName(onBall.other), "Center");
    EXPECT_EQ(onBall.otherBody, platform);
    EXPECT_EQ(onPlatform.other, ballShape);
    const auto ballContacts = world.Contacts(onBall);
    ASSERT_GE(ballContacts.size(), 1u);
    EXPECT_NEAR(ballContacts[0].normal.y, 1.f, 1e-3f)
        << "the ball's normal points up, away from the platform";
    EXPECT_NEAR(ballContacts[0].point.y, 0.25f, 0.05f);
    const auto platformContacts = world.Contacts(onPlatform);
    ASSERT_GE(platformContacts.size(), 1u);
    // Normals point towards self, so the same contact has the opposite sign on the platform's
    // side.
    EXPECT_NEAR(platformContacts[0].normal.y, -1.f, 1e-3f);
    EXPECT_LT(onBall.relativeVelocity.y, -5.f) << "the ball was falling onto the platform";
}

TEST_F(CollisionEvents, EachPartIsReportedByName) {
    // At x = 2.4 a ball of radius 0.3 spans 2.1 to 2.7, well clear of the seam at 1.5, so it can
    // touch a single part only.
    const std::pair<float, const char*> cases[] = {{-2.4f, "Left"}, {0.f, "Center"}, {2.4f, "Right"}};
    for (auto [x, name] : cases) {
        const BodyId ball = Ball({x, 3, 0}, 0.3f);
        const ShapeId ballShape = world.BodyShapes(ball)[0];
        ShapeId touched;
        StepUntil(100, [&](const PhysicsEvent& e) {
            // The comma expression stores the touched shape and then returns true, which ends the
            // stepping.
            if (e.kind == PhysicsEventKind::CollisionEnter && e.self == ballShape)
                return touched = e.other, true;
            return false;
        });
        EXPECT_EQ(world.ShapeName(touched), name);
        world.DestroyBody(ball);
        // Lets the destroyed ball's touch end before the next ball is dropped.
        world.Step(kStep);
    }
}

TEST_F(CollisionEvents, ExitWhenTheBallLeavesAndStayOnlyWhenAsked) {
    const BodyId ball = Ball({0, 1, 0});
    world.SetReportCollisionStay(ball, true);
    const ShapeId ballShape = world.BodyShapes(ball)[0];
    // StepUntil gives a negative result when no event matches within the step limit, so >= 0 means
    // it was found.
    ASSERT_GE(
        StepUntil(100, [&](const PhysicsEvent& e) { return e.kind == PhysicsEventKind::CollisionEnter; }), 0);
    ASSERT_GE(StepUntil(5,
                        [&](const PhysicsEvent& e) {
                            return e.kind == PhysicsEventKind::CollisionStay && e.self == ballShape &&
                                   e.contactCount > 0;
                        }),
              0);
    world.SetReportCollisionStay(ball, false);
    world.Step(kStep);
    for (const PhysicsEvent& e : world.Events())
        EXPECT_NE(e.kind, PhysicsEventKind::CollisionStay);
    // 40 units/s upwards is 0.8 units a step, enough to break contact within the few steps allowed
    // below.
    world.SetLinearVelocity(ball, {0, 40, 0});
    EXPECT_GE(StepUntil(20,
                        [&](const PhysicsEvent& e) {
                            return e.kind == PhysicsEventKind::CollisionExit && e.self == ballShape &&
                                   e.other == center;
                        }),
              0);
}

// Bullet does not simulate a step shorter than its epsilon; the touching pairs are read all the same, so a
// touch goes on and one whose body went between the steps ends.
TEST_F(CollisionEvents, AStepTooShortToSimulateStillReadsWhatTouches) {
    const BodyId resting = Ball({-2.4f, 1, 0}, 0.3f);
    const BodyId leaving = Ball({2.4f, 1, 0}, 0.3f);
    world.SetReportCollisionStay(resting, true);
    const ShapeId restingShape = world.BodyShapes(resting)[0];
    for (int i = 0; i < 100 && world.TouchingPairCount() < 2; ++i)
        world.Step(kStep);
    ASSERT_EQ(world.TouchingPairCount(), 2u);
    world.DestroyBody(leaving);
    // Tiny but still positive; a step of exactly 0 would be rejected.
    world.Step(1e-9f);
    bool stayed = false, ended = false;
    for (const PhysicsEvent& e : world.Events()) {
        stayed |= e.kind == PhysicsEventKind::CollisionStay && e.self == restingShape && e.other == left;
        // Matched from the platform's side, since the ball's own shape is gone by now.
        ended |= e.kind == PhysicsEventKind::CollisionExit && e.self == right;
        // A touch that goes on must not be reported as a new one.
        EXPECT_NE(e.kind, PhysicsEventKind::CollisionEnter);
    }
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(ended);
    EXPECT_EQ(world.TouchingPairCount(), 1u);
}

TEST_F(CollisionEvents, LayersThatDoNotCollidePassThroughPerCompoundChild) {
    world.SetLayersCollide(1, 2, false);
    // Asked with the layers swapped, because the setting has to hold in both directions.
    EXPECT_FALSE(world.LayersCollide(2, 1));
    // Only the Center part moves to a layer the ball ignores; the ball falls through it but lands on Left.
    world.SetShapeLayer(center, 3);
    world.SetLayersCollide(3, 2, false);
    // Layer 1 is already ignored by the balls on layer 2, so Left needs a layer that still
    // collides with them.
    world.SetShapeLayer(left, 0);
    const BodyId throughCenter = Ball({0, 3, 0}, 0.3f, 2);
    const BodyId onLeft = Ball({-2.4f, 3, 0}, 0.3f, 2);
    for (int i = 0; i < 100; ++i)
        world.Step(kStep);
    EXPECT_LT(world.GetPose(throughCenter).position.y, -5.f);
    // Platform top 0.25 plus radius 0.3.
    EXPECT_NEAR(world.GetPose(onLeft).position.y, 0.55f, 0.1f);
    // Valid layers are 0 to 31, one for each bit of a 32-bit mask.
    EXPECT_THROW(world.SetLayersCollide(32, 0, false), std::out_of_range);
}

TEST_F(CollisionEvents, RaycastFindsNamedPartAndHonoursLayerMask) {
    const auto hit = world.Raycast({2.4f, 10, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(world.ShapeName(hit->shape), "Right");
    // From y = 10 down to the top at 0.25.
    EXPECT_NEAR(hit->distance, 9.75f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-4f);
    // Set bits are the layers a ray may hit; clearing bit 1 hides the whole platform. The next ray
    // is merely too short, ending at y = 5.
    EXPECT_FALSE(world.Raycast({2.4f, 10, 0}, {0, -1, 0}, 100, ~(1u << 1)));
    EXPECT_FALSE(world.Raycast({2.4f, 10, 0}, {0, -1, 0}, 5));
}

TEST_F(CollisionEvents, KinematicPlatformPushesBodies) {
    const BodyId box = world.CreateBody({});
    world.AddShape(box, ShapeDesc::Box({1, 1, 1}));
    // The box is created at the origin, inside the platform, and has to be moved away before the
    // first step or the overlap would be resolved as a collision.
    world.SetPose(box, {{5, 0, 0}, {}});
    world.SetUseGravity(box, false);
    // The target is set anew before every step. The platform's right end starts at x = 3 and meets
    // the box's face at 4.5 in step 15; by step 50 it is at 8, so the box's centre must lie beyond
    // that.
    for (int i = 1; i <= 50; ++i)
        world.MoveKinematic(platform, {{0.1f * i, 0, 0}, {}}), world.Step(kStep);
    EXPECT_NEAR(world.GetPose(platform).position.x, 5.f, 1e-4f);
    EXPECT_GT(world.GetPose(box).position.x, 8.f) << "the platform's right end pushed the box along";
    EXPECT_GT(world.LinearVelocity(box).x, 1.f);
}

TEST_F(CollisionEvents, DestroyingBodiesDuringDispatchIsSafe) {
    std::vector<BodyId> balls;
    // Balls 1 apart with radius 0.3 leave gaps of 0.4, so they meet the platform and not each
    // other.
    for (int i = 0; i < 6; ++i)
        balls.push_back(Ball({-2.5f + i, 1, 0}, 0.3f));
    int dispatched = 0, skipped = 0;
    for (int step = 0; step < 60; ++step) {
        world.Step(kStep);
        for (const PhysicsEvent& e : world.Events()) {
            // An earlier event in the same batch may have destroyed a body that this one names, so
            // handles are checked before use.
            if (!world.IsAlive(e.self) || !world.IsAlive(e.other)) {
                ++skipped;
                continue;
            }
            ++dispatched;
            if (e.kind == PhysicsEventKind::CollisionEnter && e.selfBody != platform) {
                // Destroys a body while the batch is still being walked, so the event list must
                // stay valid through the call.
                world.DestroyBody(e.selfBody);
                world.CreateBody({});  // reuses the slot: the stale handles must still read as dead
            }
        }
    }
    for (BodyId b : balls)
        EXPECT_FALSE(world.IsAlive(b));
    EXPECT_GT(dispatched, 0);
    EXPECT_GT(skipped, 0) << "exit records of destroyed pairs name dead shapes";
}

}  // namespace
}  // namespace physics_test
