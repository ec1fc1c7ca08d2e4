/*
 * Checks the positions and sizes that layout groups give to children, with numbers small enough to
 * redo by hand. The fixture builds a canvas and a 300x100 container; a test usually adds children,
 * puts a group on the container, and lets a frame step or a forced rebuild move the children
 * before it reads their rectangles. A size change alone moves nothing, so a check made before
 * either of these still sees the old geometry. The last tests cover the notice sent after a layout
 * pass and a template that no canvas holds.
 */
#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "tests/ui/UiFixture.h"

using namespace uitest;

namespace {

class LayoutTest : public UiFixture {
protected:
    SceneObject* canvas = nullptr;
    SceneObject* container = nullptr;
    void SetUp() override {
        canvas = &MakeCanvas("Canvas");
        container = &MakeBox("Container", *canvas, 0, 0, 300, 100, false);
    }
    // A negative width means "not set", and the LayoutElement is added only when at least one of
    // the three is given. Child("A", {40, 30}) therefore has no LayoutElement at all.
    SceneObject& Child(const std::string& name, Vec2 size, float minW = -1, float prefW = -1,
                       float flexW = -1) {
        SceneObject& o = MakeBox(name, *container, 0, 0, size.x, size.y);
        if (minW >= 0 || prefW >= 0 || flexW >= 0) {
            auto& e = o.AddComponent<LayoutElement>();
            e.SetMinWidth(minW);
            e.SetPreferredWidth(prefW);
            e.SetFlexibleWidth(flexW);
        }
        return o;
    }
    // Rectangle in the container's space (its lower-left corner is the origin).
    static Rect Local(SceneObject& o) {
        // World and container space coincide only because SetUp puts the container's lower-left
        // pivot at (0, 0) of the canvas. If the container moved, its own corner would have to be
        // subtracted here.
        const Rect w = RectOf(o)->WorldRect();
        return {w.x, w.y, w.width, w.height};
    }
};

// The children share 300 - 20 padding - 20 spacing = 260. Controlled, they take 50 + 100 preferred
// and B's flexible 1 wins the surplus of 110, so B is 210 wide at x 10 + 50 + 20 = 80. Force
// expand counts A as flexible too, and both gain 55. Not controlled, the widths 40 and 60 stay and
// expanding widens the cells: A's cell is 40 + 80 = 120, which puts B at 150.
TEST_F(LayoutTest, HorizontalGroupTable) {
    struct Case {
        const char* name;
        bool control, expand;
        TextAnchor alignment;
        // Expected x and width of the two children (container 300 wide, padding 10 left/right, spacing 20).
        float x0, w0, x1, w1;
    };
    // Child A: min 20, preferred 50, flexible 0; child B: min 20, preferred 100, flexible 1; sizes 40 / 60.
    const Case cases[] = {
        {"controlled, flexible share the surplus", true, false, TextAnchor::UpperLeft, 10, 50, 80, 210},
        {"controlled and force expand", true, true, TextAnchor::UpperLeft, 10, 105, 135, 155},
        {"not controlled, expand spreads cells", false, true, TextAnchor::UpperLeft, 10, 40, 150, 60},
        {"not controlled, centred", false, false, TextAnchor::MiddleCenter, 90, 40, 150, 60},
        {"not controlled, right aligned", false, false, TextAnchor::UpperRight, 170, 40, 230, 60},
    };
    for (const Case& c : cases) {
        // One fixture serves the whole table, so the previous case's children and group must go
        // first. Counting down keeps the remaining indices valid while children vanish, and
        // testing i > 0 before using i - 1 keeps the unsigned index from wrapping.
        for (std::size_t i = container->ChildCount(); i > 0; --i)
            rt.DestroyImmediate(container->Child(i - 1));
        if (auto* old = container->GetComponent<HorizontalLayoutGroup>())
            rt.DestroyImmediate(*old);
        SceneObject& a = Child("A", {40, 30}, 20, 50, 0);
        SceneObject& b = Child("B", {60, 30}, 20, 100, 1);
        auto& group = container->AddComponent<HorizontalLayoutGroup>();
        group.SetPadding({10, 10, 5, 5});
        group.SetSpacing(20);
        group.SetControlChildSize(c.control, false);
        group.SetChildForceExpand(c.expand, false);
        // Alignment decides where the slack goes when nothing expands: 280 - (40 + 20 + 60) = 160,
        // so the centred row starts at 10 + 80 = 90 and the right-aligned one at 170.
        group.SetChildAlignment(c.alignment);
        rt.Step();
        EXPECT_NEAR(Local(a).x, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(Local(a).width, c.w0, 1e-3) << c.name;
        EXPECT_NEAR(Local(b).x, c.x1, 1e-3) << c.name;
        EXPECT_NEAR(Local(b).width, c.w1, 1e-3) << c.name;
    }
}

// The space covers (100 - 40) / (120 - 40) = 0.75 of the range from minimum to preferred, so both
// children get 20 + 0.75 * 40 = 50.
TEST_F(LayoutTest, HorizontalGroupShrinksFromPreferredTowardMinimum) {
    RectOf(*container)->SetSizeDelta({100, 100});
    SceneObject& a = Child("A", {10, 10}, 20, 60);
    SceneObject& b = Child("B", {10, 10}, 20, 60);
    auto& group = container->AddComponent<HorizontalLayoutGroup>();
    group.SetControlChildSize(true, false);
    group.SetChildForceExpand(false, false);
    rt.Step();
    // 100 available between min 40 and preferred 120: halfway.
    EXPECT_NEAR(Local(a).width, 50, 1e-3);
    EXPECT_NEAR(Local(b).x, 50, 1e-3);
    EXPECT_NEAR(GetPreferredSize(*RectOf(*container), 0), 120, 1e-3);
    EXPECT_NEAR(GetMinSize(*RectOf(*container), 0), 40, 1e-3);
}

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopAndControlsWidth) {
    SceneObject& a = Child("A", {40, 30});
    SceneObject& b = Child("B", {60, 20});
    SceneObject& hidden = Child("Hidden", {60, 20});
    hidden.SetActive(false);
    SceneObject& ignored = Child("Ignored", {60, 20});
    ignored.AddComponent<LayoutElement>().SetIgnoreLayout(true);
    auto& group = container->AddComponent<VerticalLayoutGroup>();
    group.SetPadding({5, 5, 10, 0});
    group.SetSpacing(4);
    group.SetControlChildSize(true, false);
    group.SetChildForceExpand(true, false);
    rt.Step();
    EXPECT_NEAR(Local(a).y + Local(a).height, 90, 1e-3);  // below the top padding
    // The y axis points up, so B's top edge lies below A's by A's height and the spacing, at 56.
    EXPECT_NEAR(Local(b).y + Local(b).height, 90 - 30 - 4, 1e-3);
    EXPECT_NEAR(Local(a).width, 290, 1e-3);
    EXPECT_NEAR(Local(a).x, 5, 1e-3);
    EXPECT_NEAR(Local(ignored).y, 0, 1e-3);  // untouched
}

// Flexible fits (300 + 10) / (50 + 10) = 5 whole columns, so the fifth cell starts at 4 * 60 =
// 240. Two columns need three rows: the fifth cell's bottom is 100 - 2 * 45 - 40 = -30, below the
// container. Two rows need three columns, 170 wide, so centring shifts them by 65 and the fifth
// cell, second in its row, starts at 65 + 60 = 125.
TEST_F(LayoutTest, GridTable) {
    struct Case {
        const char* name;
        GridConstraint constraint;
        int count;
        TextAnchor alignment;
        Vec2 expectedLast;  // lower-left corner of the fifth cell
        float preferredHeight;
    };
    // Container 300x100, cells 50x40, spacing 10x5, padding 0, five children.
    const Case cases[] = {
        {"flexible fits five columns", GridConstraint::Flexible, 0, TextAnchor::UpperLeft, {240, 60}, 40},
        {"two fixed columns", GridConstraint::FixedColumnCount, 2, TextAnchor::UpperLeft, {0, -30}, 130},
        {"two fixed rows, centred", GridConstraint::FixedRowCount, 2, TextAnchor::UpperCenter, {125, 15}, 85},
    };
    for (const Case& c : cases) {
        for (std::size_t i = container->ChildCount(); i > 0; --i)
            rt.DestroyImmediate(container->Child(i - 1));
        if (auto* old = container->GetComponent<GridLayoutGroup>())
            rt.DestroyImmediate(*old);
        for (int i = 0; i < 5; ++i)
            Child("C" + std::to_string(i), {1, 1});
        auto& grid = container->AddComponent<GridLayoutGroup>();
        grid.SetCellSize({50, 40});
        grid.SetSpacing({10, 5});
        grid.SetConstraint(c.constraint);
        // The flexible case carries 0, which is raised to 1 here; it still gets five columns, so
        // the count has no effect in that mode.
        grid.SetConstraintCount(std::max(c.count, 1));
        grid.SetChildAlignment(c.alignment);
        rt.Step();
        const Rect last = Local(container->Child(4));
        EXPECT_NEAR(last.x, c.expectedLast.x, 1e-3) << c.name;
        EXPECT_NEAR(last.y, c.expectedLast.y, 1e-3) << c.name;
        EXPECT_NEAR(last.width, 50, 1e-3) << c.name;
        EXPECT_NEAR(GetPreferredSize(*RectOf(*container), 1), c.preferredHeight, 1e-3) << c.name;
    }
}

// Registers for the notice only while enabled. Its object needs a first child with a
// RectTransform, because the handler reads that child's width to show whether layout had already
// run.
class LayoutListener final : public Component, public ILayoutFinishedHandler {
    ENGINE_TYPE(LayoutListener, Component, ILayoutFinishedHandler)

public:
    int calls = 0;
    float widthSeen = 0;
    void OnEnabled() override { UiModule::Of(GetRuntime()).AddLayoutFinishedHandler(*this); }
    void OnDisabled() override { UiModule::Of(GetRuntime()).RemoveLayoutFinishedHandler(*this); }
    void OnLayoutFinished() override {
        ++calls;
        widthSeen = RectOf(GetObject().Child(0))->Size().x;
    }
};

TEST_F(LayoutTest, LayoutFinishedAfterThePassAndImmediateRebuildOnRequest) {
    SceneObject& a = Child("A", {40, 30});
    auto& group = container->AddComponent<HorizontalLayoutGroup>();
    group.SetControlChildSize(true, false);
    auto& listener = container->AddComponent<LayoutListener>();
    rt.Step();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_NEAR(listener.widthSeen, 300, 1e-3);  // laid out before the notice

    RectOf(*container)->SetSizeDelta({200, 100});
    EXPECT_NEAR(Local(a).width, 300, 1e-3);  // not yet: layout waits for the frame's layout phase
    ForceRebuildLayoutImmediate(*RectOf(*container));
    EXPECT_NEAR(Local(a).width, 200, 1e-3);
    listener.SetEnabled(false);
    rt.Step();
    // The listener was still enabled during the forced rebuild, so a count of 1 also shows that
    // the rebuild sent no notice of its own.
    EXPECT_EQ(listener.calls, 1);
}

TEST_F(LayoutTest, TemplateOutsideAnyCanvasLaysOutOnRequest) {
    auto tmpl = rt.CreateDormant<RectTransform>("Row");
    RectOf(*tmpl)->SetSizeDelta({100, 20});
    auto& group = tmpl->AddComponent<HorizontalLayoutGroup>();
    group.SetControlChildSize(true, true);
    SceneObject& cell = tmpl->AddChild(rt.CreateDormant<RectTransform>("Cell"));
    // No frame is stepped and there is no canvas, so this call alone gives the cell its size.
    ForceRebuildLayoutImmediate(*RectOf(*tmpl));
    EXPECT_EQ(RectOf(cell)->Size(), (Vec2{100, 20}));
}

}  // namespace
