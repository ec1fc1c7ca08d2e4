/*
 * Follows one ball and one static trigger zone through the enter, stay and exit records of their
 * overlap. Tests move the ball by setting its pose or change one side, then step the world,
 * because the change shows up in the events of the next step. Each overlap is reported once per
 * side, so one pair gives two records a step. The cases cover sleeping, removal, disabling and
 * re-enabling, and that a trigger does not hold bodies back.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class TriggerEvents : public PhysicsFixture {
protected:
    ShapeId trigger, ball;
    BodyId ballBody;

    // A ball parked inside a static trigger zone, without gravity.
    void SetUp() override {
        BodyDesc zone;
        zone.type = BodyType::Static;
        // Created before the ball's shape on purpose: the order of the two records in a step
        // follows creation, and a test relies on the zone coming first.
        trigger = world.AddShape(world.CreateBody(zone), ShapeDesc::Box({4, 4, 4}).Named("Zone").AsTrigger());
        // The ball starts ten units above the zone's centre, clear of it; tests bring it in with
        // SetPose.
        ballBody = Ball({0, 10, 0});
        // Without gravity the ball stays where a test puts it, so only the test itself starts or
        // ends an overlap.
        world.SetUseGravity(ballBody, false);
        ball = world.BodyShapes(ballBody)[0];
    }
};

TEST_F(TriggerEvents, EnterThenStayEveryStepThenExitForBothSides) {
    EXPECT_TRUE(StepAndRecord().empty());
    world.SetPose(ballBody, {{0, 0, 0}, {}});
    auto events = StepAndRecord();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(Has(events, PhysicsEventKind::TriggerEnter, trigger, ball));
    EXPECT_TRUE(Has(events, PhysicsEventKind::TriggerEnter, ball, trigger));
    EXPECT_EQ(events[0].self, trigger) << "the shape created first comes first";
    for (int i = 0; i < 3; ++i) {
        events = StepAndRecord();
        // Still one record per side: a stay replaces the enter rather than adding to it.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_TRUE(Has(events, PhysicsEventKind::TriggerStay, trigger, ball));
    }
    world.SetPose(ballBody, {{0, 10, 0}, {}});
    events = StepAndRecord();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(Has(events, PhysicsEventKind::TriggerExit, trigger, ball));
    EXPECT_TRUE(Has(events, PhysicsEventKind::TriggerExit, ball, trigger));
    EXPECT_TRUE(StepAndRecord().empty());
}

TEST_F(TriggerEvents, SleepingBodyInsideStillStays) {
    world.SetPose(ballBody, {{0, 0, 0}, {}});
    StepAndRecord();
    // Put to sleep by hand after the enter step, so the stay below has to come from a pair whose
    // moving body is asleep.
    world.Sleep(ballBody);
    const auto events = StepAndRecord();
    EXPECT_TRUE(Has(events, PhysicsEventKind::TriggerStay, trigger, ball));
}

// Each way of taking one side away ends the overlap with an exit on the next step.
TEST_F(TriggerEvents, RemovingOrDisablingEitherSideEndsWithExit) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture; they get the world and
        // the ids of their own case as arguments.
        void (*remove)(PhysicsWorld&, BodyId ballBody, ShapeId trigger, ShapeId ball);
    };
    const Case cases[] = {
        {"destroy ball body", [](PhysicsWorld& w, BodyId b, ShapeId, ShapeId) { w.DestroyBody(b); }},
        {"disable ball body",
         [](PhysicsWorld& w, BodyId b, ShapeId, ShapeId) { w.SetBodyEnabled(b, false); }},
        {"remove ball shape", [](PhysicsWorld& w, BodyId, ShapeId, ShapeId s) { w.RemoveShape(s); }},
        {"disable trigger shape",
         [](PhysicsWorld& w, BodyId, ShapeId t, ShapeId) { w.SetShapeEnabled(t, false); }},
        {"ball stops detecting",
         [](PhysicsWorld& w, BodyId b, ShapeId, ShapeId) { w.SetDetectCollisions(b, false); }},
    };
    for (const Case& c : cases) {
        // Each case gets its own world, because a removal may destroy what the next case would
        // need.
        PhysicsWorld w;
        BodyDesc zone;
        zone.type = BodyType::Static;
        const ShapeId t = w.AddShape(w.CreateBody(zone), ShapeDesc::Box({4, 4, 4}).AsTrigger());
        BodyDesc bd;
        bd.useGravity = false;
        const BodyId b = w.CreateBody(bd);
        const ShapeId s = w.AddShape(b, ShapeDesc::Sphere(0.5f));
        w.Step(kStep);
        // Both shapes sit at the origin, so the first step already reports the two enter records.
        ASSERT_EQ(w.Events().size(), 2u) << c.what;
        c.remove(w, b, t, s);
        w.Step(kStep);
        const auto events = w.Events();
        ASSERT_EQ(events.size(), 2u) << c.what;
        EXPECT_EQ(events[0].kind, PhysicsEventKind::TriggerExit) << c.what;
        // The ids in the exit record still match the ones handed out at creation, even when the
        // body or shape behind them has been destroyed.
        EXPECT_EQ(events[0].self, t) << c.what;
        EXPECT_EQ(events[0].other, s) << c.what;
        w.Step(kStep);
        EXPECT_TRUE(w.Events().empty()) << c.what;
    }
}

TEST_F(TriggerEvents, ReenabledBodyEntersAgain) {
    world.SetPose(ballBody, {{0, 0, 0}, {}});
    StepAndRecord();
    world.SetBodyEnabled(ballBody, false);
    // This step ends the old overlap while the body is disabled; the overlap after re-enabling
    // then counts as new and gives an enter, not a stay.
    StepAndRecord();
    world.SetBodyEnabled(ballBody, true);
    EXPECT_TRUE(Has(StepAndRecord(), PhysicsEventKind::TriggerEnter, trigger, ball));
}

TEST_F(TriggerEvents, TriggerDoesNotStopBodies) {
    world.SetUseGravity(ballBody, true);
    // 50 steps of 0.02 s make one second; at 30 units per second squared the ball falls about 15
    // units, from y = 10 through the zone to just below -5. Any hold by the zone would leave it
    // higher.
    for (int i = 0; i < 50; ++i)
        world.Step(kStep);
    EXPECT_LT(world.GetPose(ballBody).position.y, -5.f);
}

}  // namespace
}  // namespace physics_test
