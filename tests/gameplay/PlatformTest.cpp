// The platform follows drags with gain clamp/3 (integer) × 1.7, smoothed, re-anchored at the band edges.
#include <algorithm>

#include "GameplayWorld.h"

namespace gameplaytest {
namespace {

struct Rig {
    World w;
    engine::Transform* platform = nullptr;
    engine::render::Camera* camera = nullptr;

    explicit Rig(int clamp) {
        w.core.platformPosXClamp = clamp;
        w.Publish();
        auto& cameraObject = w.rt.CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::render::Camera>();
        camera->SetMain(true);
        auto& p =
            engine::Instantiate(w.rt, *w.assets.Load<engine::Template>("templates/units/Platform.json"));
        platform = &p.GetTransform();
        w.MakeSystems(platform);
        w.systems->SetActive(true);
        w.Frames(1);
    }
    // Puts the pointer over the world point (x, 0, 0), 10 units in front of the camera.
    void PointAt(float x) {
        const engine::Vec3 s = camera->WorldToScreenPoint({x, 0, 0});
        w.rt.InjectPointer({engine::PointerPhase::Move, 0, {s.x, s.y}, {}});
        w.Frames(1);
    }
    void Drag(float x) {
        PointAt(x);
        w.platformMove->OnDrag();
        w.Frames(1);
    }
    float X() const { return platform->LocalPosition().x; }
};

TEST(PlatformMove, GainIsTheIntegerThirdOfTheClampTimesOnePointSeven) {
    for (auto [clamp, gain] : {std::pair{11, 5.1f}, {5, 1.7f}}) {
        Rig r(clamp);
        EXPECT_FLOAT_EQ(r.w.platformMove->Factor(), static_cast<float>(clamp / 3));
        r.PointAt(0);
        r.w.platformMove->OnDragBegin();
        r.w.platformMove->timer = 2;  // warmed up: each move goes all the way to the target
        r.Drag(0.5f);
        EXPECT_NEAR(r.X(), 0.5f * gain, 1e-3f) << clamp;
        EXPECT_FLOAT_EQ(r.platform->LocalPosition().y, 0);
    }
}

TEST(PlatformMove, EdgeReAnchorsSoDraggingBackMovesAtOnce) {
    Rig r(11);
    r.PointAt(0);
    r.w.platformMove->OnDragBegin();
    r.w.platformMove->timer = 2;
    r.Drag(14.f / 5.1f);  // would reach 14
    EXPECT_FLOAT_EQ(r.X(), 11);
    EXPECT_TRUE(r.w.platformMove->locker);
    r.Drag(14.f / 5.1f + 1);  // pushing further builds up nothing
    EXPECT_FLOAT_EQ(r.X(), 11);
    r.Drag(14.f / 5.1f - 0.1f);  // back by 0.1 from where the drag was re-anchored
    EXPECT_NEAR(r.X(), 11 - 0.51f, 1e-3f);
    EXPECT_FALSE(r.w.platformMove->locker);
}

TEST(PlatformMove, WarmUpSmoothsTheFirstDragsAndOnlyTheFirstPendingMoveRuns) {
    Rig r(11);
    r.PointAt(0);
    r.w.platformMove->OnDragBegin();
    r.Drag(1);  // the first event warms the timer by one frame's delta × 6: weight 0.06
    EXPECT_NEAR(r.X(), 5.1f * 0.02f * 6 * 0.5f, 1e-3f);

    r.w.platformMove->timer = 2;
    const float before = r.X();
    r.PointAt(0.2f);
    r.w.platformMove->OnDrag();
    r.PointAt(1.5f);  // a frame passes: the first move ran already
    EXPECT_NEAR(r.X(), 0.2f * 5.1f, 1e-3f);
    EXPECT_NE(before, r.X());
    // Two events between steps: the first one's target wins.
    for (float x : {0.4f, 0.9f}) {
        const engine::Vec3 s = r.camera->WorldToScreenPoint({x, 0, 0});
        r.w.rt.InjectPointer({engine::PointerPhase::Move, 0, {s.x, s.y}, {}});
        r.w.rt.Step(1, 0.001);  // no physics step in this frame
        r.w.platformMove->OnDrag();
    }
    EXPECT_TRUE(r.w.platformMove->HasPendingMove());
    r.w.Frames(1);
    EXPECT_NEAR(r.X(), 0.4f * 5.1f, 1e-3f);
}

TEST(PlatformMove, DragEndDropsThePendingMoveAndDisabledSystemsDoNotMove) {
    Rig r(11);
    r.PointAt(0);
    r.w.platformMove->OnDragBegin();
    r.w.platformMove->timer = 2;
    r.PointAt(1);
    r.w.rt.Step(1, 0.001);
    r.w.platformMove->OnDrag();
    r.w.platformMove->OnDragEnd();
    r.w.Frames(2);
    EXPECT_FLOAT_EQ(r.X(), 0);

    r.w.systems->SetActive(false);
    r.w.input->OnDragBegin.Execute({0, 0});
    r.w.input->OnDrag.Execute({0, 0});
    r.w.Frames(2);
    EXPECT_FLOAT_EQ(r.X(), 0);
}

TEST(PlatformMove, ALevelStartsWithThePlatformInsideItsBand) {
    for (float carried : {-30.f, -12.5f, 4.f, 12.5f, 30.f}) {
        Rig r(12);
        r.w.systems->SetActive(false);  // the level ends with the platform wherever the last drag left it
        r.platform->SetLocalPosition({carried, 0, 0});
        r.w.systems->SetActive(true);  // the next level
        r.w.Frames(1);
        EXPECT_FLOAT_EQ(r.X(), std::clamp(carried, -12.f, 12.f)) << carried;
    }
}

TEST(PlatformMove, TheMoveAxisSlidesThePlatformLikeASteadyDragInsideTheBand) {
    Rig r(12);
    const float perStep = SPlatformMove::kAxisFingerSpeed * 4 * SPlatformMove::kGain * 0.02f;
    r.w.input->MoveAxis.Set(1);
    r.w.Frames(10);
    EXPECT_NEAR(r.X(), 10 * perStep, 1e-3f) << "about 20 local units per second";
    r.w.input->MoveAxis.Set(-0.5f);
    r.w.Frames(4);
    EXPECT_NEAR(r.X(), 10 * perStep - 2 * perStep, 1e-3f);
    r.w.input->MoveAxis.Set(-1);
    r.w.Frames(200);
    EXPECT_FLOAT_EQ(r.X(), -12) << "the band holds";

    // A finger wins: while a drag is anchored the axis does nothing.
    r.PointAt(0);
    r.w.platformMove->OnDragBegin();
    r.w.input->MoveAxis.Set(1);
    r.w.Frames(5);
    EXPECT_FLOAT_EQ(r.X(), -12);
    r.w.platformMove->OnDragEnd();
    // Play off: no axis moves either.
    r.w.systems->SetActive(false);
    r.w.Frames(5);
    EXPECT_FLOAT_EQ(r.X(), -12);
}

}  // namespace
}  // namespace gameplaytest
