// The world's production settings: figures at rest sleep and wake when hit, a figure's bones do not collide,
// resting pairs carried unread still give the same events.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

PhysicsWorldSettings Production() {
    PhysicsWorldSettings s;
    s.sleepLinearSpeed = 1.5f;
    s.sleepAngularSpeed = 2.f;
    s.jointedBodiesCollide = false;
    s.readOnlyChangedPairs = true;
    s.restTime = 1.f;
    return s;
}

class ProductionSettings : public PhysicsFixture {
protected:
    // Three upright capsules side by side on the floor, jointed end to end: a small figure.
    std::vector<BodyId> Figure(Vec3 at) {
        std::vector<BodyId> bones;
        for (int i = 0; i < 3; ++i) {
            BodyDesc d;
            d.pose.position = at + Vec3{1.2f * static_cast<float>(i), 0, 0};
            bones.push_back(world.CreateBody(d));
            world.AddShape(bones.back(), ShapeDesc::Capsule(0.3f, 1.2f).Named("Bone"));
        }
        for (int i = 0; i + 1 < 3; ++i) {
            ConeTwistDesc c;
            c.body = bones[static_cast<std::size_t>(i) + 1];
            c.connected = bones[static_cast<std::size_t>(i)];
            c.anchor = {-0.6f, 0, 0};
            world.CreateConeTwist(c);
        }
        return bones;
    }
};

TEST_F(ProductionSettings, DefaultsAreTodaysBehaviour) {
    const PhysicsWorldSettings s = world.Settings();
    EXPECT_FLOAT_EQ(s.sleepLinearSpeed, 0.8f);
    EXPECT_FLOAT_EQ(s.sleepAngularSpeed, 1.f);
    EXPECT_TRUE(s.jointedBodiesCollide);
    EXPECT_FALSE(s.readOnlyChangedPairs);
    EXPECT_FLOAT_EQ(s.restTime, 0.f);
}

TEST_F(ProductionSettings, ARestingFigureSleepsAndWakesWhenABallHitsIt) {
    world.Configure(Production());
    StaticBox({0, -0.5f, 0}, {40, 1, 40}, "Floor");
    const std::vector<BodyId> bones = Figure({0, 0.6f, 0});
    int asleepAt = -1;
    for (int i = 0; i < 500 && asleepAt < 0; ++i) {
        world.Step(kStep);
        if (std::all_of(bones.begin(), bones.end(), [&](BodyId b) { return world.IsSleeping(b); }))
            asleepAt = i;
    }
    ASSERT_GE(asleepAt, 0) << "the figure never came to rest";

    // Resting pairs are carried unread: the floor contacts stay without fresh enter or exit records.
    const std::vector<RecordedEvent> quiet = StepAndRecord();
    EXPECT_TRUE(quiet.empty());
    EXPECT_GT(world.TouchingPairCount(), 0u);

    const BodyId ball = Ball({1.2f, 6, 0});
    world.SetLinearVelocity(ball, {0, -20, 0});
    const ShapeId middle = world.BodyShapes(bones[1])[0];
    const ShapeId ballShape = world.BodyShapes(ball)[0];
    const int hit = StepUntil(100, [&](const PhysicsEvent& e) {
        return e.kind == PhysicsEventKind::CollisionEnter && e.self == ballShape && e.other == middle;
    });
    ASSERT_GE(hit, 0) << "the ball never reached the sleeping figure";
    world.Step(kStep);
    for (BodyId b : bones)
        EXPECT_FALSE(world.IsSleeping(b));
}

// Bullet sleeps a figure after two slow seconds; the rest rule after restTime in one place.
TEST_F(ProductionSettings, AFigureThatStaysPutSleepsAfterTheRestTime) {
    StaticBox({0, -0.5f, 0}, {80, 1, 40}, "Floor");
    const auto stepsUntilAsleep = [&](const std::vector<BodyId>& bones) {
        for (int i = 0; i < 300; ++i) {
            world.Step(kStep);
            if (std::all_of(bones.begin(), bones.end(), [&](BodyId b) { return world.IsSleeping(b); }))
                return i;
        }
        return -1;
    };
    PhysicsWorldSettings s = Production();
    s.restTime = 0.f;
    world.Configure(s);
    EXPECT_GE(stepsUntilAsleep(Figure({0, 0.6f, 0})), 99) << "by speed alone";
    s.restTime = 0.5f;
    world.Configure(s);
    const std::vector<BodyId> bones = Figure({20, 0.6f, 0});
    const int asleepAt = stepsUntilAsleep(bones);
    EXPECT_GE(asleepAt, 24);
    EXPECT_LT(asleepAt, 40);

    // Code that moves a body starts its stay afresh: a slow push is not put back to sleep at once.
    world.SetLinearVelocity(bones[1], {0, 0.5f, 0});
    for (int i = 0; i < 10; ++i) {
        world.Step(kStep);
        EXPECT_FALSE(world.IsSleeping(bones[1])) << "step " << i;
    }
}

TEST_F(ProductionSettings, BonesOfOneFigureDoNotCollideButOtherFiguresDo) {
    // Two figures folded onto themselves: the first and last bone overlap.
    const auto fold = [&](Vec3 at) {
        std::vector<BodyId> bones = Figure(at);
        world.SetPose(bones[2], {at + Vec3{0, 0.2f, 0}, {}});
        return bones;
    };
    world.SetGravity({0, 0, 0});
    const std::vector<BodyId> a = fold({0, 5, 0});
    world.SetReportCollisionStay(a[0], true);  // every touching step gives a record
    const ShapeId first = world.BodyShapes(a[0])[0], last = world.BodyShapes(a[2])[0];
    const auto touching = [&](ShapeId x, ShapeId y) {
        const std::vector<RecordedEvent> events = StepAndRecord();
        return Has(events, PhysicsEventKind::CollisionEnter, x, y) ||
               Has(events, PhysicsEventKind::CollisionStay, x, y);
    };
    EXPECT_TRUE(touching(first, last)) << "by default a figure's bones collide";

    world.Configure(Production());
    world.Step(kStep);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(touching(first, last));

    // A bone of another figure laid over the first bone (where the earlier bounce left it) still collides.
    const std::vector<BodyId> b = Figure(world.GetPose(a[0]).position + Vec3{0, 0.1f, 0});
    EXPECT_TRUE(touching(first, world.BodyShapes(b[0])[0]));
}

}  // namespace
}  // namespace physics_test
