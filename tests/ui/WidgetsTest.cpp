/*
 * Checks the smoothing function by itself, then canvas layout and scrollbar behaviour through the
 * fixture's runtime. The UI tests build objects, step the runtime where layout or input must take
 * effect, and compare rectangles, anchors or values with hand-worked numbers.
 */
#include <gtest/gtest.h>

#include "engine/ui/Scrollbar.h"
#include "engine/ui/SmoothDamp.h"
#include "tests/ui/UiFixture.h"

using namespace uitest;

namespace {

TEST(SmoothDampTest, ReachesTheTargetWithoutOvershootAndRespectsMaxSpeed) {
    float x = 0, v = 0;
    float previous = 0;
    // 120 frames at 1/60 s make 2 s, ten times the smooth time, so x has settled by the end.
    for (int i = 0; i < 120; ++i) {
        x = SmoothDamp(x, 10, v, 0.2f, 1e9f, 1.f / 60);
        EXPECT_LE(x, 10.f);
        EXPECT_GE(x, previous);
        previous = x;
    }
    EXPECT_NEAR(x, 10, 1e-2);
    x = 0;
    v = 0;
    x = SmoothDamp(x, 1000, v, 0.1f, 5, 0.1f);  // at most maxSpeed x smoothTime of distance is considered
    // The cap is 5 x 0.1 = 0.5 units, so a target of 1000 still leaves x below 1.
    EXPECT_LT(x, 1.f);
    // A zero time step must return the current value unchanged.
    EXPECT_EQ(SmoothDamp(3.f, 5.f, v, 0.1f, 5, 0), 3.f);
}

TEST_F(UiFixture, WorldSpaceCanvasKeepsItsPoseAndSize) {
    SceneObject& bar = rt.CreateObject<RectTransform>("HealthBar");
    auto& canvas = bar.AddComponent<Canvas>();
    canvas.SetRenderMode(RenderMode::WorldSpace);
    RectOf(bar)->SetSizeDelta({2, 0.25f});
    bar.GetTransform().SetPosition({5, 3, 0});
    rt.Step();
    const Rect r = RectOf(bar)->WorldRect();
    // The position is the rectangle's centre: 5 - 2 / 2 = 4.
    EXPECT_NEAR(r.x, 4, 1e-4);
    EXPECT_NEAR(r.width, 2, 1e-4);
    EXPECT_NEAR(r.y, 3 - 0.125f, 1e-4);
}

TEST_F(UiFixture, ScrollbarClampsNotifiesAndMovesItsHandle) {
    SceneObject& canvasObj = MakeCanvas("Canvas");
    SceneObject& barObj = MakeBox("Bar", canvasObj, 0, 0, 400, 20);
    SceneObject& handle = rt.CreateObject<RectTransform>("Handle", &barObj);
    auto& bar = barObj.AddComponent<Scrollbar>();
    bar.SetHandleRect(RectOf(handle));
    bar.SetSize(0.25f);
    std::vector<float> seen;
    auto sub = bar.OnValueChanged().Subscribe([&](float v) { seen.push_back(v); });
    bar.SetValue(2);
    bar.SetValue(1);  // unchanged: no event
    bar.SetValueWithoutNotify(0.5f);
    // 2 is clamped to 1 before subscribers hear of it, and the silent setter adds nothing.
    EXPECT_EQ(seen, (std::vector<float>{1}));
    // The handle's left anchor is value x (1 - size) = 0.5 x 0.75, and its right one lies 0.25
    // further.
    EXPECT_NEAR(RectOf(handle)->AnchorMin().x, 0.375f, 1e-6);
    EXPECT_NEAR(RectOf(handle)->AnchorMax().x, 0.625f, 1e-6);
    // Dragging across the free length (400 x 0.75 = 300 px) moves the value by 1.
    rt.Step();
    rt.InjectPointer({PointerPhase::Down, 0, {100, 10}, {}});
    rt.InjectPointer({PointerPhase::Move, 0, {175, 10}, {}});
    rt.InjectPointer({PointerPhase::Up, 0, {175, 10}, {}});
    rt.Step();
    // The drag is relative to the press: 0.5 + 75 / 300 = 0.75.
    EXPECT_NEAR(bar.Value(), 0.75f, 1e-4);
}

}  // namespace
