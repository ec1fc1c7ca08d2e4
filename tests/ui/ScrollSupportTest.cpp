// What scroll views need from the UI: screen points in a rectangle's own space, the padding of a content's
// layout group, a content that grows with its items, and motion on unscaled time.
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

class ScrollSupportTest : public UiFixture {};

// Local points are measured from the pivot: (300, 350) - (100, 200) = (200, 150) is the
// upper-right corner of the centred 400x300 box.
TEST_F(ScrollSupportTest, AScreenPointMapsIntoARectanglesOwnSpace) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& box = MakeBox("Box", canvas, 100, 200, 400, 300, false);
    RectOf(box)->SetPivot({0.5f, 0.5f});  // the pivot stays at (100, 200), the rectangle centred on it
    rt.Step();
    struct Case {
        Vec2 screen, local;
    };
    for (const Case c :
         {Case{{100, 200}, {0, 0}}, Case{{300, 350}, {200, 150}}, Case{{-100, 50}, {-200, -150}}}) {
        const auto local = ScreenPointToLocalPointInRectangle(*RectOf(box), c.screen);
        ASSERT_TRUE(local);
        EXPECT_NEAR(local->x, c.local.x, 0.01f);
        EXPECT_NEAR(local->y, c.local.y, 0.01f);
    }
    // A scaled canvas (2 pixels per unit) halves the distances; a zero scale cannot be mapped.
    canvas.AddComponent<CanvasScaler>().SetScaleFactor(2);
    rt.Step();
    // Scaling the canvas also moves the pivot on the screen, so its position is read again instead
    // of reusing (100, 200). A point 100 pixels to its right is then 100 / 2 = 50 units away.
    const Vec3 pivot = RectOf(box)->TransformPoint({0, 0, 0});
    const auto scaled = ScreenPointToLocalPointInRectangle(*RectOf(box), Vec2{pivot.x + 100, pivot.y});
    ASSERT_TRUE(scaled);
    EXPECT_NEAR(scaled->x, 50, 0.01f);
    // A zero scale squashes the x axis to a single value and has no inverse, so the result is
    // empty; callers must test it before use.
    RectOf(box)->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(*RectOf(box), {100, 200}));
}

TEST_F(ScrollSupportTest, AWorldSpaceCanvasCannotBeMappedFromTheScreen) {
    SceneObject& canvas = MakeCanvas("World");
    canvas.GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    SceneObject& box = MakeBox("Box", canvas, 0, 0, 10, 10, false);
    // The render mode counts at once, without a step, and the empty result is the only sign that
    // the mapping failed.
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(*RectOf(box), {1, 1}));
}

TEST_F(ScrollSupportTest, TheLayoutPaddingIsThatOfTheEnabledGroup) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& content = MakeBox("Content", canvas, 0, 0, 100, 100, false);
    // Null stands for "no enabled layout group", so the pointer needs a check before its fields
    // are read.
    EXPECT_EQ(LayoutPaddingOf(content), nullptr);
    auto& group = content.AddComponent<HorizontalLayoutGroup>();
    group.SetPadding({1, 2, 3, 4});
    ASSERT_NE(LayoutPaddingOf(content), nullptr);
    EXPECT_EQ(LayoutPaddingOf(content)->right, 2);
    group.SetEnabled(false);
    EXPECT_EQ(LayoutPaddingOf(content), nullptr);
}

TEST_F(ScrollSupportTest, ASizeFitterGrowsTheContentWithItsItems) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& content = MakeBox("Content", canvas, 0, 0, 10, 10, false);
    auto& group = content.AddComponent<HorizontalLayoutGroup>();
    group.SetControlChildSize(false, false);
    group.SetChildForceExpand(false, false);
    group.SetSpacing(10);
    group.SetPadding({5, 5, 0, 0});
    content.AddComponent<ContentSizeFitter>().SetHorizontalFit(FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i)
        MakeBox("Item", content, 0, 0, 100, 50, false);
    rt.Step();
    // The items keep their own width of 100, and the fitter adds two gaps of 10 and the padding of
    // 5 on both sides: 330. Height keeps its 10 although the items are 50 high, because only the
    // horizontal fit is set.
    EXPECT_EQ(RectOf(content)->Size().x, 3 * 100 + 2 * 10 + 10);
    EXPECT_EQ(RectOf(content)->Size().y, 10) << "the other axis is left alone";
    content.Child(0).SetActive(false);
    rt.Step();
    // An inactive item gives up both its width and one gap, leaving 220 after the next step.
    EXPECT_EQ(RectOf(content)->Size().x, 2 * 100 + 10 + 10);
}

class LateProbe final : public Component {
    ENGINE_TYPE(LateProbe, Component)
public:
    void LateUpdate() override { seen = ui::UiModule::FrameDelta(GetRuntime()); }
    // No frame has a negative delta, so -1 left here would show that LateUpdate did not run.
    float seen = -1;
};

TEST_F(ScrollSupportTest, UiMotionRunsOnUnscaledTimeInAPausedGame) {
    auto& probe = rt.CreateObject("Probe").AddComponent<LateProbe>();
    // A time scale of 0 makes the scaled delta 0, while the headless step still advances unscaled
    // time by 1/60 second.
    rt.Time().SetTimeScale(0);
    rt.Step();
    EXPECT_FLOAT_EQ(probe.seen, 1.f / 60.f) << "the late update sees the frame's unscaled delta";
    EXPECT_EQ(rt.Time().DeltaTime(), 0);
}

}  // namespace
}  // namespace uitest
