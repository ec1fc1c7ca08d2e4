/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle, and then how
 * canvases, canvas groups, fill amounts and rich text turn their settings into effective values.
 * Many tests build dormant objects or read straight after a setter, so they also show that these
 * results need no frame step. The overlay canvas test is the exception: it steps the runtime after
 * changing screen and scale. The parameterised table holds the general rectangle arithmetic, and
 * the tests after it cover single rules.
 */
#include <gtest/gtest.h>

#include "engine/reflect/ReadContext.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RichText.h"
#include "tests/ui/UiFixture.h"

using namespace uitest;

namespace {

// The size is the anchor span times the parent's size plus sizeDelta. The pivot sits at the point
// between the anchors that its own fractions select, moved by anchoredPosition. For "stretch with
// margins" the size is 400 - 20 by 200 - 40, the pivot lands on the parent's centre (300, 150),
// and the lower-left corner is (300 - 190, 150 - 80) = (110, 70).
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld;  // in a 400x200 parent whose lower-left corner is at (100, 50)
};

class RectTable : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTable, AnchorsAndPivotPlaceTheRectangle) {
    const RectCase& c = GetParam();
    auto dormantParent = rt.CreateDormant<RectTransform>("Parent");
    auto* parent = RectOf(*dormantParent);
    // Point anchors and a zero pivot make the anchored position the parent's lower-left corner,
    // since it has no parent of its own to add an offset.
    parent->SetAnchors({0, 0}, {0, 0});
    parent->SetPivot({0, 0});
    parent->SetSizeDelta({400, 200});
    parent->SetAnchoredPosition({100, 50});
    SceneObject& child = dormantParent->AddChild(rt.CreateDormant<RectTransform>("Child"));
    auto* rect = RectOf(child);
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.anchoredPosition);

    const Rect world = rect->WorldRect();
    EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-3) << c.name;
    EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-3) << c.name;
    EXPECT_NEAR(world.width, c.expectedWorld.width, 1e-3) << c.name;
    EXPECT_NEAR(world.height, c.expectedWorld.height, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectTable,
    ::testing::Values(
        RectCase{"centred point anchor",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0, 0},
                 {40, 20},
                 {280, 140, 40, 20}},
        RectCase{"lower-left pivot moved", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, {110, 55, 40, 20}},
        RectCase{"top-right anchor, top-right pivot",
                 {1, 1},
                 {1, 1},
                 {1, 1},
                 {-10, -10},
                 {40, 20},
                 {450, 220, 40, 20}},
        RectCase{
            "stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 70, 380, 160}},
        RectCase{"stretch horizontally at the top",
                 {0, 1},
                 {1, 1},
                 {0.5f, 1},
                 {0, 0},
                 {0, 30},
                 {100, 220, 400, 30}},
        RectCase{"stretch, off-centre pivot and offset",
                 {0, 0},
                 {1, 1},
                 {0, 0},
                 {5, 5},
                 {0, 0},
                 {105, 55, 400, 200}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, and the
        // names must differ within the suite. "top-right anchor, top-right pivot" becomes
        // "top_right_anchor__top_right_pivot". The cast matters because isalnum is undefined for
        // negative char values.
        std::string s = info.param.name;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

// With full stretch the offsets are margins, and a positive minimum or a negative maximum shrinks
// the rectangle: 400 - 10 - 30 = 360 wide and 200 - 20 - 40 = 140 high.
TEST_F(UiFixture, OffsetsAreTheCornersRelativeToTheAnchors) {
    auto parentObj = rt.CreateDormant<RectTransform>("Parent");
    RectOf(*parentObj)->SetSizeDelta({400, 200});
    SceneObject& child = parentObj->AddChild(rt.CreateDormant<RectTransform>("Child"));
    auto* rect = RectOf(child);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    EXPECT_EQ(rect->Size(), (Vec2{400, 200}));  // fills the parent
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    EXPECT_EQ(rect->OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rect->OffsetMax(), (Vec2{-30, -40}));
    EXPECT_EQ(rect->Size(), (Vec2{360, 140}));
    // The parent keeps its default centred pivot at the origin, so its left edge is at -200.
    EXPECT_NEAR(rect->WorldRect().x, -200 + 10, 1e-3);
}

TEST_F(UiFixture, RectangleWorksWithoutAUiParentAndFollowsTransformWrites) {
    // A GUI under a plain pool node, and a dormant template: both read their rectangles.
    SceneObject& pool = rt.CreateObject("Pool");
    pool.GetTransform().SetPosition({1000, 0, 0});
    SceneObject& gui = rt.CreateObject<RectTransform>("Gui", &pool);
    auto* rect = RectOf(gui);
    rect->SetAnchors({0, 0}, {1, 1});  // stretch against nothing: the size is sizeDelta
    rect->SetSizeDelta({300, 100});
    EXPECT_EQ(rect->Size(), (Vec2{300, 100}));
    EXPECT_NEAR(rect->WorldRect().x, 1000 - 150, 1e-3);

    // Position has one underlying state: a write through either the local or the anchored position
    // must show up in the other. Without a UI parent the two are equal.
    rect->SetLocalPosition({20, 30, 0});  // through the plain Transform
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{20, 30}));
    rect->SetAnchoredPosition({0, 0});
    EXPECT_EQ(rect->LocalPosition(), (Vec3{0, 0, 0}));
}

TEST_F(UiFixture, TemplateFieldsReadFromContentGiveTheRectangleWithoutInstantiating) {
    auto tmpl = rt.CreateDormant<RectTransform>("Toast");
    auto* rect = RectOf(*tmpl);
    ContentErrors errors;
    ReadContext ctx("toast.json", errors);
    const auto j = nlohmann::json::parse(
        R"({"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"anchoredPosition":[0,-10],"sizeDelta":[0,120]})");
    ASSERT_TRUE(FieldsOf<RectTransform>().ReadObject(rect, j, ctx));
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0, -10}));
    EXPECT_EQ(rect->Size(), (Vec2{0, 120}));  // no parent yet: the stretch contributes nothing
    // GetRect is relative to the pivot. With the pivot at the top edge, the rectangle reaches from
    // -120 up to 0, whatever the anchored position is.
    EXPECT_EQ(rect->GetRect().y, -120);
}

TEST_F(UiFixture, OverlayCanvasCoversTheScreenInPixelsAtEachScale) {
    struct Case {
        int width;
        float factor;
    };
    // The factor is the screen width over 1080, so the canvas stays 1080 units wide while a box of
    // that width covers the screen: at 720 pixels, 1080 * 720 / 1080 = 720.
    for (Case c : {Case{720, 720.f / 1080}, Case{1080, 1}, Case{1440, 1440.f / 1080}}) {
        rt.SetScreen(ScreenSettings::Make(c.width, 1920, 420));
        SceneObject& canvasObj = MakeCanvas("Canvas" + std::to_string(c.width));
        canvasObj.AddComponent<CanvasScaler>().SetScaleFactor(c.factor);
        SceneObject& box = MakeBox("Box", canvasObj, 0, 0, 1080, 100);
        rt.Step();
        const Rect world = RectOf(box)->WorldRect();
        EXPECT_NEAR(world.width, static_cast<float>(c.width), 1e-2) << c.width;
        EXPECT_NEAR(RectOf(canvasObj)->Size().x, 1080, 1e-2) << c.width;
        // Removes this canvas so that the next scale is measured without it.
        rt.DestroyImmediate(canvasObj);
    }
}

TEST_F(UiFixture, NestedCanvasSortsWithItsParentUnlessItOverrides) {
    SceneObject& root = MakeCanvas("Root", 5);
    SceneObject& nested = rt.CreateObject<RectTransform>("Nested", &root);
    auto& canvas = nested.AddComponent<Canvas>();
    canvas.SetSortingOrder(40);
    // The nested canvas's own 40 is stored but has no effect until overriding is switched on.
    // Overriding changes the order only; the root canvas stays the same.
    EXPECT_EQ(canvas.EffectiveSortingOrder(), 5);
    canvas.SetOverrideSorting(true);
    EXPECT_EQ(canvas.EffectiveSortingOrder(), 40);
    EXPECT_EQ(&canvas.RootCanvas(), root.GetComponent<Canvas>());
}

TEST_F(UiFixture, CanvasGroupsCombineUpToOneThatIgnoresItsParents) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = MakeBox("Panel", canvas, 0, 0, 100, 100);
    SceneObject& inner = MakeBox("Inner", panel, 0, 0, 10, 10);
    auto& outerGroup = panel.AddComponent<CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    outerGroup.SetInteractable(false);
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    // Alphas multiply up the tree, 0.5 * 0.5, while one group that is not interactable is enough
    // to switch off everything below it.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.25f);
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(inner));
    innerGroup.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.5f);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(inner));
    auto* image = inner.GetComponent<Image>();
    image->SetColor({1, 0, 0, 0.5f});
    // The image's own alpha of 0.5 is multiplied by the group alpha of 0.5 that still applies; the
    // panel's group no longer counts.
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.25f);
}

TEST(UiGraphics, FillAmountStaysInsideZeroToOne) {
    Image image;
    // NaN needs its own handling, because std::clamp alone would return it unchanged: comparisons
    // with it are false.
    for (auto [in, out] : {std::pair{-0.5f, 0.f}, {0.25f, 0.25f}, {7.f, 1.f}, {NAN, 0.f}}) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.FillAmount(), out) << in;
    }
}

TEST(UiGraphics, RichTextColourRuns) {
    std::vector<TextRun> runs;
    // Closing a tag returns to the enclosing colour, and no empty run appears between the two
    // adjacent closing tags. The third closing tag has nothing to close and <x> is unknown, so
    // both stay visible in the last white run.
    const std::string text = "a<color=#FF0000>b<color=green>c</color></color>d</color><x>";
    ParseColorRuns(text, Color::White(), true, runs);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(VisibleText(text, runs), "abcd</color><x>");
    EXPECT_EQ(runs[0].color, Color::White());
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[2].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(runs[3].color, Color::White());
    // Parsing replaces the earlier contents of runs, so the vector can be reused.
    ParseColorRuns(text, Color::White(), false, runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(VisibleText(text, runs), text);
    // Five hex digits are no valid colour, so the opening tag stays as text, and so does its
    // closing tag.
    ParseColorRuns("<color=#12345>bad</color>", Color::White(), true, runs);
    EXPECT_EQ(VisibleText("<color=#12345>bad</color>", runs), "<color=#12345>bad</color>");
}

}  // namespace
