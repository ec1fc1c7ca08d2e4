// Trigger and collision callbacks delivered to components: order, contacts, compound parts, layers,
// deactivation and destruction from inside callbacks.
#include "tests/physics/ComponentFixture.h"

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(ComponentFixture, TriggerEnterStayExitReachBothSidesInOrder) {
    SceneObject& zone = StaticBox("Zone", {0, 0, 0}, {4, 1, 4});
    zone.GetComponent<BoxCollider>()->isTrigger = true;  // authored before the first step
    zone.GetComponent<BoxCollider>()->Refresh();
    zone.AddComponent<Listener>();
    SceneObject& ball = Ball("Ball", {0, 3, 0});
    ball.AddComponent<Listener>();
    ball.GetComponent<Rigidbody>()->SetVelocity({0, -20, 0});
    Frames(40);

    const Strings zoneLines = Lines("Zone:");
    ASSERT_GE(zoneLines.size(), 3u);
    EXPECT_EQ(zoneLines.front(), "Zone:TriggerEnter:Ball");
    EXPECT_EQ(zoneLines.back(), "Zone:TriggerExit:Ball");
    for (std::size_t i = 1; i + 1 < zoneLines.size(); ++i)
        EXPECT_EQ(zoneLines[i], "Zone:TriggerStay:Ball");
    const Strings ballLines = Lines("Ball:");
    ASSERT_EQ(ballLines.size(), zoneLines.size());
    EXPECT_EQ(ballLines.front(), "Ball:TriggerEnter:Zone");
    EXPECT_EQ(ballLines.back(), "Ball:TriggerExit:Zone");
}

TEST_F(ComponentFixture, CollisionEnterCarriesOtherSideAndContacts) {
    SceneObject& floor = StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.AddComponent<Listener>();
    SceneObject& ball = Ball("Ball", {0, 2, 0});
    ball.AddComponent<Listener>();
    Frames(30);

    const Strings lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    // One record per side, for the same pair, in the same step.
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + 2),
              (Strings{"Floor:CollisionEnter:Ball", "Ball:CollisionEnter:Floor"}));
    const Collision& atFloor = Log().collisions[0];
    const Collision& atBall = Log().collisions[1];
    EXPECT_EQ(atFloor.rigidbody, ball.GetComponent<Rigidbody>());
    EXPECT_EQ(atFloor.object, &ball);
    EXPECT_EQ(atBall.rigidbody, nullptr);  // the floor is static
    EXPECT_EQ(atBall.object, &floor);
    EXPECT_LT(atBall.relativeVelocity.y, -1.f);  // the ball was falling onto the floor
    ASSERT_FALSE(Log().contacts[1].empty());
    const ContactPoint& c = Log().contacts[1][0];
    EXPECT_NEAR(c.normal.y, 1.f, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(c.point.y, 0.f, 0.05f);   // on the floor's top
    EXPECT_NEAR(Log().contacts[0][0].normal.y, -1.f, 1e-3f);
}

// A platform like the player's: a kinematic body with three named parts on child objects, under a
// scaled parent.
TEST_F(ComponentFixture, CompoundPartsReportTheirOwnNamesLayersAndBody) {
    rt.Layers().SetName(8, "Platform");
    SceneObject& holder = rt.CreateObject("PlatformHolder");
    holder.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& platform = rt.CreateObject("Platform", &holder);
    auto& body = platform.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    const char* parts[] = {"Left", "Center", "Right"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& part = rt.CreateObject(parts[i], &platform);
        part.SetLayer(8);
        part.GetTransform().SetLocalPosition({static_cast<float>(i - 1), 0, 0});
        part.AddComponent<BoxCollider>().size = {1, 0.2f, 1};
        part.GetComponent<BoxCollider>()->Refresh();
    }
    // Scaled by 2: the parts span x in [-3, -1], [-1, 1], [1, 3].
    const float xs[] = {-2.f, 0.f, 2.f};
    for (int i = 0; i < 3; ++i) {
        SceneObject& ball = Ball(("Ball" + std::to_string(i)).c_str(), {xs[i], 3, static_cast<float>(i) * 0});
        ball.AddComponent<Listener>();
        Frames(30);
        const Strings lines = Lines(std::string(ball.Name()) + ":CollisionEnter");
        ASSERT_FALSE(lines.empty()) << parts[i];
        EXPECT_EQ(lines[0], std::string(ball.Name()) + ":CollisionEnter:" + parts[i]);
        const Collision& c = Log().collisions.back();
        EXPECT_EQ(c.object->Layer(), 8);
        EXPECT_EQ(c.rigidbody, &body);
        EXPECT_EQ(c.collider->AttachedRigidbody(), &body);
        rt.DestroyImmediate(ball);
        Log().collisions.clear();
    }
}

TEST_F(ComponentFixture, ObjectLayersFilterCollisions) {
    rt.Layers().SetName(9, "Ghost");
    Physics::IgnoreLayerCollision(9, 0);
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& solid = Ball("Solid", {-2, 1, 0});
    SceneObject& ghost = Ball("Ghost", {2, 1, 0});
    ghost.SetLayer(9);
    Frames(30);
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_LT(ghost.GetTransform().Position().y, -2.f);
    // Changing the object's layer is followed by its shape.
    ghost.SetLayer(0);
    ghost.GetComponent<Rigidbody>()->Teleport({2, 1, 0}, Quat::Identity());
    Frames(30);
    EXPECT_NEAR(ghost.GetTransform().Position().y, 0.5f, 0.05f);
    // A layer change alone, with no transform moved by code, is followed as well.
    ghost.SetLayer(9);
    Frames(30);
    EXPECT_LT(ghost.GetTransform().Position().y, -2.f);
}

TEST_F(ComponentFixture, DeactivatingOneSideEndsTheOverlapWithOneExit) {
    physics.World().SetGravity({});
    SceneObject& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    zone.AddComponent<Listener>();
    SceneObject& ball = Ball("Ball", {0, 0, 0});
    ball.AddComponent<Listener>();
    Frames(3);
    EXPECT_EQ(Lines("Zone:")[0], "Zone:TriggerEnter:Ball");
    Log().lines.clear();

    ball.SetActive(false);
    EXPECT_EQ(Lines(), Strings{"Zone:TriggerExit:Ball"});  // at once, the deactivated side hears nothing
    Frames(5);
    EXPECT_EQ(Lines(), Strings{"Zone:TriggerExit:Ball"});  // and never twice
    Log().lines.clear();

    ball.SetActive(true);
    Frames(2);
    const Strings again = Lines();
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again[0], "Zone:TriggerEnter:Ball");
    EXPECT_EQ(again[1], "Ball:TriggerEnter:Zone");
}

// Destroying (deferred or at once) or deactivating the body from inside its own callback.
TEST_F(ComponentFixture, BodyRemovedInsideItsOwnCallbackIsSafe) {
    enum class How { Destroy, DestroyImmediate, Deactivate };
    for (How how : {How::Destroy, How::DestroyImmediate, How::Deactivate}) {
        HeadlessOptions o;
        o.frameDelta = 0.02;
        HeadlessRuntime local(o);
        PhysicsModule::Of(local).World().SetGravity({0, -30, 0});
        SceneObject& floor = local.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {20, 1, 20};
        floor.GetComponent<BoxCollider>()->Refresh();  // authored after its enable step: rebuild
        floor.AddComponent<Listener>();
        SceneObject& ball = local.CreateObject("Ball");
        ball.GetTransform().SetPosition({0, 2, 0});
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<Listener>().onTouch = [&, how](Listener& self, std::string_view kind) {
            if (kind != "CollisionEnter")
                return;
            if (how == How::Destroy)
                local.Destroy(self.GetObject());
            else if (how == How::DestroyImmediate)
                local.DestroyImmediate(self.GetObject());
            else
                self.GetObject().SetActive(false);
        };
        local.Step(30);
        const auto& lines = local.Holder<TouchLog>()->lines;
        // The floor heard the start (it comes first), the ball's handler ran once, and the floor heard the
        // end while the ball's collider still existed; nothing after.
        ASSERT_GE(lines.size(), 2u) << static_cast<int>(how);
        EXPECT_EQ(lines[0], "Floor:CollisionEnter:Ball");
        EXPECT_EQ(lines[1], "Ball:CollisionEnter:Floor");
        ASSERT_EQ(lines.size(), 3u) << static_cast<int>(how);
        EXPECT_EQ(lines[2], "Floor:CollisionExit:Ball");
        if (how != How::Deactivate) {
            EXPECT_EQ(local.FindObject("Ball"), nullptr);
        }
    }
}

TEST_F(ComponentFixture, AnExceptionInOneHandlerIsLoggedAndTheOthersRun) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& ball = Ball("Ball", {0, 1, 0});
    ball.AddComponent<Listener>().onTouch = [](Listener&, std::string_view) {
        throw std::runtime_error("boom");
    };
    ball.AddComponent<Listener>();
    const std::size_t before = rt.Diagnostics().ReportCount();
    Frames(20);
    EXPECT_EQ(Lines("Ball:CollisionEnter").size(), 2u);
    EXPECT_GT(rt.Diagnostics().ReportCount(), before);
}

}  // namespace
}  // namespace physics_test
