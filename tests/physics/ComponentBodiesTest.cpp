// Rigid bodies, joints and poses through scene objects and the frame loop.
#include <algorithm>
#include <cstring>

#include "engine/physics/CameraView.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/tween/Tween.h"
#include "tests/physics/ComponentFixture.h"

namespace physics_test {
namespace {

// Moves its object's transform along x every fixed step (a kinematic pusher driven by code).
class Pusher : public Component {
    ENGINE_TYPE(Pusher, Component)

public:
    // The step length 0.02 is written into the move, so the pace matches `speed` only while a
    // fixed step lasts 0.02 s: 5 units/s gives 0.1 units per step.
    float speed = 5.f;
    void FixedUpdate() override { GetTransform().Translate({speed * 0.02f, 0, 0}); }
};

TEST_F(ComponentFixture, KinematicBodyMovedByItsTransformPushesDynamicOnes) {
    physics.World().SetGravity({});
    SceneObject& pusher = StaticBox("Pusher", {-2, 0, 0}, {1, 1, 1});
    // StaticBox makes a collider without a body. The Rigidbody added to the live object makes it
    // movable, and kinematic mode leaves its motion to the transform.
    pusher.AddComponent<Rigidbody>().SetKinematic(true);
    pusher.AddComponent<Pusher>();
    SceneObject& crate = StaticBox("Crate", {0, 0, 0}, {1, 1, 1});
    auto& crateBody = crate.AddComponent<Rigidbody>();
    Frames(50);
    // -2 plus 50 steps of 0.1 gives 3, so meeting the crate has not held the kinematic body back.
    // Two unit boxes in contact have centres 1 apart, which puts a pushed crate at about x = 4.
    EXPECT_NEAR(pusher.GetTransform().Position().x, 3.f, 1e-3f);
    EXPECT_EQ(pusher.GetComponent<Rigidbody>()->Position().x, pusher.GetTransform().Position().x);
    EXPECT_GT(crate.GetTransform().Position().x, 3.4f);  // ahead of the pusher's face
    EXPECT_GT(crateBody.Velocity().x, 0.f);
}

// At 60 frames a second against 50 steps, a frame tween moves a kinematic body one or two frames' worth per
// step; a physics-step tween moves it the same distance in every step, so its derived velocity is constant.
TEST(KinematicTween, PhysicsStepTweenGivesTheBodyASteadyVelocity) {
    // The move covers 10 units in 2 s, or 5 units/s. Driven per step, it advances 0.1 in each 0.02
    // s. Driven per frame, it advances about 0.083, and a step picks up one or two of those: 0.083
    // / 0.02 is about 4.2 and 0.167 / 0.02 about 8.3, a spread well above the 1 required below.
    for (const bool physicsStep : {true, false}) {
        HeadlessOptions o;
        o.frameDelta = 1.0 / 60;
        HeadlessRuntime local(o);
        PhysicsModule::Of(local).World().SetGravity({});
        auto dormant = local.CreateDormant("Jaw");
        dormant->AddComponent<BoxCollider>().size = {1, 1, 1};
        dormant->AddComponent<Rigidbody>().isKinematic = true;
        SceneObject& jaw = local.ActiveScene().AddRoot(std::move(dormant));
        auto& body = *jaw.GetComponent<Rigidbody>();
        Tween::Move(jaw.GetTransform(), {10, 0, 0}, 2.f).SetPhysicsStep(physicsStep);
        // Six frames (0.1 s) pass before sampling, which leaves out the start of the move. The 60
        // sampled frames end at 1.1 s, while the 2 s tween is still running; sampling past its end
        // would pull the minimum down.
        local.Step(6);
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 60; ++i) {
            local.Step();
            lo = std::min(lo, body.Velocity().x);
            hi = std::max(hi, body.Velocity().x);
        }
        if (physicsStep) {
            EXPECT_NEAR(lo, 5.f, 0.01f);
            EXPECT_NEAR(hi, 5.f, 0.01f);
        } else {
            EXPECT_GT(hi - lo, 1.f) << "a frame tween beats against the steps";
        }
    }
}

TEST_F(ComponentFixture, PointVelocityAddsTheSpinAboutTheBodyOrigin) {
    physics.World().SetGravity({});
    SceneObject& bar = StaticBox("Bar", {2, 0, 0}, {4, 0.5f, 0.5f});
    auto& body = bar.AddComponent<Rigidbody>();
    Frames(1);
    body.SetVelocity({1, 0, 0});
    body.SetAngularVelocity({0, 0, 3});
    // The result is v + w x r: (1, 0, 0) + (0, 0, 3) x (2, 0, 0) = (1, 6, 0). The argument is a
    // world point, and no step runs between setting the velocities and reading them, so the
    // simulation cannot alter them first.
    const Vec3 tip = body.PointVelocity({4, 0, 0});  // 2 from the origin along x
    EXPECT_NEAR(tip.x, 1.f, 1e-4f);
    EXPECT_NEAR(tip.y, 6.f, 1e-4f);
}

TEST_F(ComponentFixture, MovingAParentMovesTheBodiesUnderIt) {
    physics.World().SetGravity({});
    SceneObject& root = rt.CreateObject("Ragdoll");
    SceneObject& bone = Ball("Bone", {1, 0, 0});
    // The root is still at the origin, so the bone's offset from it is (1, 0, 0).
    bone.SetParent(&root);
    Frames(1);
    // The test writes the root's transform and leaves the bone alone. The bone's body has to
    // arrive at 10 + 1 = 11 in x and 5 + 0 = 5 in y.
    root.GetTransform().SetPosition({10, 5, 0});
    Frames(1);
    const Vec3 p = bone.GetComponent<Rigidbody>()->Position();
    EXPECT_NEAR(p.x, 11.f, 1e-4f);
    EXPECT_NEAR(p.y, 5.f, 1e-4f);
}

// A transform type of the game's own, swapped in on an object that already has a body.
class MarkedTransform : public Transform {
    ENGINE_TYPE(MarkedTransform, Transform)
};

// The pose written after each step goes to the object's transform under its parent of the moment: a body
// moved to another parent (its old one destroyed) and a body given another transform component are both
// shown where the simulation has them.
TEST_F(ComponentFixture, BodiesAreWrittenUnderTheirNewParentAndIntoAReplacedTransform) {
    SceneObject& oldRoot = rt.CreateObject("Old");
    SceneObject& newRoot = rt.CreateObject("New");
    // The new parent is both shifted and turned, so a world pose stored without converting it to
    // this parent's space would be plainly off. World (1, 20) is local (20, 9) here: the quarter
    // turn maps that to (-9, 20), and the shift adds 10 to x.
    newRoot.GetTransform().SetPosition({10, 0, 0});
    newRoot.GetTransform().SetRotation(Quat::Euler({0, 0, 90}));
    SceneObject& moved = Ball("Moved", {1, 20, 0});
    moved.SetParent(&oldRoot);
    SceneObject& swapped = Ball("Swapped", {-5, 20, 0});
    Frames(2);
    moved.SetParent(&newRoot);
    // The old parent is gone before the next step, so a parent remembered from an earlier step
    // cannot serve to place the ball.
    rt.DestroyImmediate(oldRoot);
    Frames(2);
    swapped.AddComponent<MarkedTransform>();
    Frames(3);
    for (SceneObject* o : {&moved, &swapped}) {
        const Rigidbody& body = *o->GetComponent<Rigidbody>();
        // Without this check the comparison below could pass on bodies that had stopped
        // simulating. Seven steps of 0.02 s under gravity 30 drop a free ball about 0.3 units,
        // from 20 to roughly 19.7.
        ASSERT_LT(body.Position().y, 19.9f) << o->Name() << " falls";
        const Vec3 shown = o->GetTransform().Position(), simulated = body.Position();
        EXPECT_NEAR(shown.x, simulated.x, 1e-3f) << o->Name();
        EXPECT_NEAR(shown.y, simulated.y, 1e-3f) << o->Name();
    }
}

TEST_F(ComponentFixture, HingeSpringSwingsToItsTargetWithinItsLimits) {
    struct Case {
        bool useLimits;
        float expected;
    };
    // The spring pulls towards 45 degrees. Without limits the hinge gets there; with limits of -30
    // to 30 it must stop at 30. Gravity is off, so no other pull shifts the resting angle.
    for (const Case& c : {Case{false, 45.f}, Case{true, 30.f}}) {
        HeadlessOptions o;
        o.frameDelta = 0.02;
        HeadlessRuntime local(o);
        PhysicsModule::Of(local).World().SetGravity({});
        auto dormant = local.CreateDormant("Flipper");
        dormant->AddComponent<BoxCollider>().size = {4, 0.5f, 0.5f};
        dormant->AddComponent<Rigidbody>().mass = 1;
        auto& hinge = dormant->AddComponent<HingeJoint>();
        // The bar is 4 long, so -2 along x puts the hinge at its left end.
        hinge.anchor = {-2, 0, 0};
        hinge.axis = {0, 0, 1};
        hinge.useSpring = true;
        hinge.spring = {2000.f, 100.f, 45.f};
        hinge.useLimits = c.useLimits;
        hinge.limits = {-30.f, 30.f};
        // The scene takes over the object here. `hinge` stays usable because moving the owning
        // pointer does not move the component itself.
        local.ActiveScene().AddRoot(std::move(dormant));
        local.Step(200);
        EXPECT_TRUE(hinge.IsCreated());
        EXPECT_NEAR(hinge.Angle(), c.expected, 2.f) << c.useLimits;
        // Swapping the target through the API swings it back.
        hinge.SetSpring({2000.f, 100.f, 0.f});
        // A target of 0 lies inside the limits, so both cases must return to the same angle.
        local.Step(200);
        EXPECT_NEAR(hinge.Angle(), 0.f, 2.f);
    }
}

TEST_F(ComponentFixture, FastBallDoesNotPassAThinWall) {
    physics.World().SetGravity({});
    StaticBox("Wall", {10, 0, 0}, {0.2f, 10, 10});
    auto dormant = rt.CreateDormant("Ball");
    dormant->AddComponent<SphereCollider>().radius = 0.8f;
    dormant->GetComponent<SphereCollider>()->material = {0, 1, CombineRule::Maximum, CombineRule::Maximum};
    auto& fast = dormant->AddComponent<Rigidbody>();
    fast.continuousCollision = true;
    dormant->AddComponent<Listener>();
    SceneObject& live = rt.ActiveScene().AddRoot(std::move(dormant));
    // At 85 units/s the ball covers 1.7 units per step. Unchecked, it would be at 8.5 after five
    // steps, short of the wall, and at 10.2 after six, with its centre already past the wall's
    // middle. Resolving that overlap could push it out on the far side, which is what continuous
    // collision has to prevent.
    fast.SetVelocity({85, 0, 0});
    Frames(30);
    EXPECT_LT(live.GetTransform().Position().x, 10.f);
    // The position alone would also pass if the ball had not moved, so the logged contact shows
    // that it reached the wall and was stopped there.
    EXPECT_FALSE(Lines("Ball:CollisionEnter:Wall").empty());
}

// Hips with a leg hanging from them on a cone-twist knee, under `root`.
struct TwoBoneFigure {
    // These are references into objects owned by the scene, so the struct must not be used after
    // the figure is destroyed.
    Rigidbody& hipsBody;
    SceneObject& legObject;
    ConeTwistJoint& knee;
};
// Builds both bones dormant, then adds the hips to the root before the leg to the hips, so the
// knee's connected body is in the scene before the knee itself.
TwoBoneFigure MakeTwoBoneFigure(Runtime& rt, SceneObject& root) {
    auto hips = rt.CreateDormant("Hips");
    hips->AddComponent<CapsuleCollider>();
    auto& hipsBody = hips->AddComponent<Rigidbody>();
    auto leg = rt.CreateDormant("Leg");
    leg->GetTransform().SetLocalPosition({0, -2, 0});
    leg->AddComponent<CapsuleCollider>();
    leg->AddComponent<Rigidbody>();
    auto& knee = leg->AddComponent<ConeTwistJoint>();
    knee.connectedBody = &hipsBody;
    // The leg's origin is 2 below the hips, so an anchor 1 above it lies halfway between the two
    // origins.
    knee.anchor = {0, 1, 0};
    SceneObject& hipsObject = root.AddChild(std::move(hips));
    SceneObject& legObject = hipsObject.AddChild(std::move(leg));
    return {hipsBody, legObject, knee};
}

TEST_F(ComponentFixture, DeactivationTakesBodiesAndJointsOutAndBackIn) {
    physics.World().SetGravity({});
    SceneObject& root = rt.CreateObject("Ragdoll");
    auto [hipsBody, legObject, knee] = MakeTwoBoneFigure(rt, root);
    Frames(2);
    ASSERT_TRUE(knee.IsCreated());

    // Switching off the root has to reach the bodies two levels down. They leave the simulation,
    // while the knee still counts as created.
    root.SetActive(false);
    EXPECT_FALSE(hipsBody.InSimulation());
    EXPECT_TRUE(knee.IsCreated());
    // The root moves while the figure is inactive, so on return the bodies must take their pose
    // from the transforms and not resume where they left off, near x = 0.
    root.GetTransform().SetPosition({20, 0, 0});
    root.SetActive(true);
    // The hips alone get a velocity. With gravity off, the leg can rise only if the knee pulls it.
    hipsBody.SetVelocity({0, 10, 0});
    Frames(10);
    // The leg came back with the hips, still joined: it follows them up.
    EXPECT_TRUE(legObject.GetComponent<Rigidbody>()->InSimulation());
    EXPECT_NEAR(legObject.GetTransform().Position().x, 20.f, 0.1f);
    EXPECT_GT(legObject.GetComponent<Rigidbody>()->Velocity().y, 1.f);
}

// A pooled figure is made and parked in the same frame: its joints were still waiting for their first step.
// They must be made when it comes back, not forgotten.
TEST_F(ComponentFixture, JointDeactivatedBeforeItWasMadeIsMadeOnReturn) {
    physics.World().SetGravity({});
    SceneObject& root = rt.CreateObject("Figure");
    auto [hipsBody, legObject, knee] = MakeTwoBoneFigure(rt, root);
    // No frame has run since the figure was built, so the knee has not been made yet; the two
    // frames that follow must not make it while the figure is inactive.
    root.SetActive(false);
    Frames(2);
    EXPECT_FALSE(knee.IsCreated());
    root.SetActive(true);
    Frames(1);
    ASSERT_TRUE(knee.IsCreated());
    hipsBody.SetVelocity({0, 10, 0});
    Frames(10);
    EXPECT_GT(legObject.GetComponent<Rigidbody>()->Velocity().y, 1.f);
}

// Records the pose its object shows in FixedUpdate and Update.
class PoseProbe : public Component {
    ENGINE_TYPE(PoseProbe, Component)

public:
    // `fixedX` and `fixedBodyX` gain one entry each per fixed step, so equal indices belong to the
    // same step. `updateX` gains one per frame and has a different length.
    std::vector<float> fixedX, fixedBodyX, updateX;
    void FixedUpdate() override {
        fixedX.push_back(GetTransform().Position().x);
        fixedBodyX.push_back(GetComponent<Rigidbody>()->Position().x);
    }
    void Update() override { updateX.push_back(GetTransform().Position().x); }
};

TEST_F(ComponentFixture, InterpolationShowsInBetweenPosesOutsideTheFixedStep) {
    physics.World().SetGravity({});
    // Frames of 1/60 s against steps of 0.02 s make most frames fall between two steps, where an
    // interpolated pose differs from the simulated one.
    rt.SetFrameDelta(1.0 / 60.0);
    SceneObject& ball = Ball("Ball", {0, 0, 0});
    auto& body = *ball.GetComponent<Rigidbody>();
    body.interpolate = true;
    auto& probe = ball.AddComponent<PoseProbe>();
    body.SetVelocity({10, 0, 0});
    Frames(60);
    // Guards the loop below, which would pass without checking anything if no fixed step had run.
    ASSERT_GT(probe.fixedX.size(), 10u);
    for (std::size_t i = 0; i < probe.fixedX.size(); ++i)
        EXPECT_EQ(probe.fixedX[i], probe.fixedBodyX[i]) << i;  // fixed-step code sees the physics pose
    // Frame updates see positions that are not all on the 0.2-unit grid of the steps.
    int offGrid = 0;
    // A step moves the ball 10 x 0.02 = 0.2 units, so x / 0.2 is close to a whole number at a
    // simulated pose. For x = 0.5 it is 2.5, which is 0.5 from the nearest whole number and counts
    // as off the grid; 0.05 of a step leaves room for rounding.
    for (float x : probe.updateX) {
        const float steps = x / 0.2f;
        offGrid += std::abs(steps - std::round(steps)) > 0.05f;
    }
    EXPECT_GT(offGrid, 10);
}

TEST_F(ComponentFixture, SleepingBodyWakesWhenGivenAVelocity) {
    SceneObject& ball = Ball("Ball", {0, 10, 0});
    auto& body = *ball.GetComponent<Rigidbody>();
    Frames(1);
    // The ball hangs in mid-air with gravity on, so it would fall at once if sleep did not hold
    // it.
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    Frames(5);
    EXPECT_NEAR(ball.GetTransform().Position().y, body.Position().y, 1e-6f);
    const float y = body.Position().y;
    Frames(5);
    // Exact equality is meant: a sleeping body is not integrated, so not even rounding may change
    // its height.
    EXPECT_EQ(body.Position().y, y);
    body.SetVelocity({0, 5, 0});
    // Setting the velocity must wake the body at once, before another frame runs.
    EXPECT_FALSE(body.IsSleeping());
    Frames(2);
    EXPECT_NE(body.Position().y, y);
}

TEST_F(ComponentFixture, RaycastHonoursLayerMasksAndNamesTheCollider) {
    rt.Layers().SetName(8, "Platform");
    StaticBox("Near", {0, 0, 5}, {2, 2, 1}).SetLayer(8);
    StaticBox("Far", {0, 0, 10}, {2, 2, 1});
    Frames(1);
    const auto any = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider->Name(), "Near");
    // The inverted mask clears the Platform bit and keeps the other layers, so the ray passes
    // through Near. Far is 1 thick and centred at z = 10, so its front face is hit at 9.5.
    const auto masked = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, ~rt.Layers().Mask({"Platform"}));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider->Name(), "Far");
    EXPECT_NEAR(masked->distance, 9.5f, 1e-3f);
}

TEST(CameraView, PointerMapsToAWorldPointAtTheGivenDepth) {
    CameraView cam;
    cam.position = {0, 11, -20};
    cam.fieldOfView = 40;
    cam.viewport = {0, 0, 540, 960};
    // Half of 540 x 960 is the middle of the view, so the point lies straight ahead of the camera:
    // x and y are unchanged, and z is -20 + 10 = -10.
    const Vec3 centre = cam.ScreenToWorldPoint({270, 480, 10});
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 11, 1e-4f);
    EXPECT_NEAR(centre.z, -10, 1e-3f);
    InputState input;
    input.FeedPointer({PointerPhase::Down, 0, {540, 480}, {}});
    const Vec3 right = PointerToWorldPoint(input, cam, 10);
    EXPECT_GT(right.x, 1.f);
    EXPECT_NEAR(right.z, -10, 1e-3f);
    const Ray ray = cam.ScreenPointToRay({540, 480});
    // Depth is measured along the view axis, but the ray through the screen's edge is slanted, so
    // reaching the same point takes more than 10. The distance is therefore measured from the
    // ray's own origin.
    const Vec3 along = ray.At((right - ray.origin).Length());
    EXPECT_NEAR(along.x, right.x, 1e-3f);
}

TEST_F(ComponentFixture, LayerFileNamesLayersAndSetsTheCollisionTable) {
    // The ignored pairs cover both spellings, names and numbers, and a layer paired with itself.
    // Pairs left out, such as 8 with 8, keep colliding.
    const nlohmann::json good = {{"layers", {{"8", "Platform"}, {"12", "Walls"}}},
                                 {"ignoreCollisions", {{"Platform", "Walls"}, {12, 12}}}};
    ApplyPhysicsLayers(rt, good, "layers.json");
    EXPECT_EQ(rt.Layers().Find("Walls"), 12);
    EXPECT_FALSE(physics.World().LayersCollide(8, 12));
    EXPECT_FALSE(physics.World().LayersCollide(12, 12));
    EXPECT_TRUE(physics.World().LayersCollide(8, 8));

    struct Bad {
        nlohmann::json doc;
        const char* mentions;
    };
    // `mentions` is text the error must contain, so that whoever wrote the file can find the bad
    // entry. The pair lists are parsed from text because nlohmann::json turns a braced list made
    // up of string-first pairs into an object instead of an array.
    const Bad bad[] = {
        {{{"layers", {{"40", "Deep"}}}}, "\"40\""},
        {{{"layers", {{"8", 3}}}}, "layers.\"8\""},
        {nlohmann::json::parse(R"({"ignoreCollisions": [["Platform", "Nowhere"]]})"), "Nowhere"},
        {nlohmann::json::parse(R"({"ignoreCollisions": [["Platform"]]})"), "ignoreCollisions[0]"},
        // Good names, then a bad pair: the names must not be applied either.
        {nlohmann::json::parse(R"({"layers": {"9": "Enemy"}, "ignoreCollisions": [["Enemy", "Nowhere"]]})"),
         "Nowhere"},
        {{{"layer", {}}}, "\"layer\""},
    };
    for (const Bad& b : bad) {
        // Accepting a bad document counts as a failure. The handler takes std::runtime_error
        // alone; nlohmann's own exceptions do not derive from it, so a raw JSON error would escape
        // and fail the test.
        try {
            ApplyPhysicsLayers(rt, b.doc, "layers.json");
            ADD_FAILURE() << b.doc.dump();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("layers.json"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(physics.World().LayersCollide(8, 12));  // a bad file changed nothing
    // "Enemy" was valid by itself, so its absence shows that the whole document is checked before
    // names are registered.
    EXPECT_EQ(rt.Layers().Find("Enemy"), -1);
}

// --- determinism ------------------------------------------------------------------------------------------

std::vector<float> RunScene() {
    // The runtime is local to the call, so the second run starts from a new world and inherits
    // nothing from the first.
    HeadlessOptions o;
    o.frameDelta = 1.0 / 60.0;
    HeadlessRuntime rt(o);
    PhysicsModule::Of(rt).World().SetGravity({0, -30, 0});
    auto box = [&](const char* name, Vec3 p, Vec3 s) {
        auto d = rt.CreateDormant(name);
        d->GetTransform().SetPosition(p);
        d->AddComponent<BoxCollider>().size = s;
        return &rt.ActiveScene().AddRoot(std::move(d));
    };
    box("Floor", {0, -0.5f, 0}, {40, 1, 10});
    box("WallL", {-10, 10, 0}, {1, 20, 10});
    box("WallR", {10, 10, 0}, {1, 20, 10});
    std::vector<Rigidbody*> bodies;
    // Balls start on a rising diagonal with different speeds: ball 0 at (-6, 5) moving at -7, ball
    // 5 at (4, 10) moving at 8. Interpolation is on for even indices, so the trace covers both
    // ways of showing a pose.
    for (int i = 0; i < 6; ++i) {
        auto d = rt.CreateDormant("Ball");
        d->GetTransform().SetPosition({-6.f + 2.f * i, 5.f + i, 0});
        d->AddComponent<SphereCollider>().material = {0, 1, CombineRule::Maximum, CombineRule::Maximum};
        auto& b = d->AddComponent<Rigidbody>();
        b.continuousCollision = true;
        b.interpolate = i % 2 == 0;
        bodies.push_back(&b);
        rt.ActiveScene().AddRoot(std::move(d)).GetComponent<Rigidbody>()->SetVelocity({3.f * i - 7, 0, 0});
    }
    auto limbRoot = rt.CreateDormant("Upper");
    limbRoot->GetTransform().SetPosition({0, 8, 0});
    limbRoot->AddComponent<CapsuleCollider>();
    auto& upper = limbRoot->AddComponent<Rigidbody>();
    auto lower = rt.CreateDormant("Lower");
    lower->GetTransform().SetLocalPosition({0, -2, 0});
    lower->AddComponent<CapsuleCollider>();
    lower->AddComponent<Rigidbody>();
    lower->AddComponent<ConeTwistJoint>().connectedBody = &upper;
    lower->GetComponent<ConeTwistJoint>()->anchor = {0, 1, 0};
    // The limb is joined while dormant and enters the scene as one piece, unlike the two-bone
    // figure above, whose leg is added to hips already in the scene.
    limbRoot->AddChild(std::move(lower));
    rt.ActiveScene().AddRoot(std::move(limbRoot));
    bodies.push_back(&upper);

    std::vector<float> trace;
    for (int frame = 0; frame < 1000; ++frame) {
        rt.Step(1);
        // Shown transforms are recorded, not body positions, so interpolation has to repeat
        // exactly too. Seven bodies over 1000 frames give 21000 floats; the lower limb is not
        // recorded but acts on the upper one through the joint.
        for (Rigidbody* b : bodies) {
            const Vec3 p = b->GetTransform().Position();
            trace.insert(trace.end(), {p.x, p.y, p.z});
        }
    }
    return trace;
}

TEST(ComponentDeterminism, SameSceneGivesBitIdenticalPosesOver1000Frames) {
    const std::vector<float> a = RunScene();
    const std::vector<float> b = RunScene();
    // Must come first and stop the test on a mismatch, since memcmp reads a.size() floats from
    // both buffers. Comparing bytes is stricter than ==: it tells 0 from -0.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace physics_test
