// The canvases' common set-up (scaling, surviving scene loads) and the dynamic canvas.
#include "gui/canvases/DynamicCanvas.h"
#include "tests/gui/GuiFixture.h"

namespace guitest {
namespace {

using Orvel::Gui::Canvases::DynamicCanvas;

class CanvasesTest : public GuiFixture {
protected:
    // The object is inactive while its parts are added, so the set-up that runs on activation
    // finds the canvas and its scaler together.
    DynamicCanvas& MakeDynamic(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = rt.CreateObject<ui::RectTransform>(name, parent);
        o.SetActive(false);
        o.AddComponent<ui::Canvas>();
        o.AddComponent<ui::CanvasScaler>();
        auto& canvas = o.AddComponent<DynamicCanvas>();
        o.SetActive(true);
        return canvas;
    }
};

TEST_F(CanvasesTest, TheScaleFactorIsTheScreenWidthOver1080) {
    // 720 / 1080 is 0.6667 and 1440 / 1080 is 1.3333; the height does not enter into the factor.
    const std::pair<int, float> cases[] = {{720, 0.6667f}, {1080, 1.f}, {1440, 1.3333f}};
    for (const auto& [width, factor] : cases) {
        rt.SetScreen(ScreenSettings::Make(width, width * 16 / 9, 420));
        // A new canvas for each width, made after the screen has changed, so the test does not
        // rely on an existing canvas following a resize.
        DynamicCanvas& canvas = MakeDynamic("Dynamic" + std::to_string(width));
        rt.Step();
        auto* scaler = canvas.GetComponent<ui::CanvasScaler>();
        EXPECT_NEAR(scaler->ScaleFactor(), factor, 1e-4f) << width;
        EXPECT_EQ(scaler->Mode(), ui::ScaleMode::ConstantPixelSize);
    }
}

TEST_F(CanvasesTest, TheLatestDynamicCanvasIsTheInstanceUntilItIsDestroyed) {
    // Instance must give null, not create a canvas, when there is none.
    EXPECT_EQ(DynamicCanvas::Instance(rt), nullptr);
    DynamicCanvas& first = MakeDynamic("First");
    EXPECT_EQ(DynamicCanvas::Instance(rt), &first);
    DynamicCanvas& second = MakeDynamic("Second");
    EXPECT_EQ(DynamicCanvas::Instance(rt), &second);
    rt.DestroyImmediate(first.GetObject());
    EXPECT_EQ(DynamicCanvas::Instance(rt), &second) << "only the instance itself clears it";
    rt.DestroyImmediate(second.GetObject());
    EXPECT_EQ(DynamicCanvas::Instance(rt), nullptr);
}

TEST_F(CanvasesTest, SetCanvasesEnabledSwitchesTheCanvasesOfActiveDirectChildrenOnly) {
    DynamicCanvas& dynamic = MakeDynamic("Dynamic");
    // The canvas is added before the active state is set, so the inactive child has one too. The
    // result is null for a child without a canvas.
    auto child = [&](const std::string& name, bool active, bool withCanvas) -> ui::Canvas* {
        SceneObject& o = rt.CreateObject<ui::RectTransform>(name, &dynamic.GetObject());
        ui::Canvas* canvas = withCanvas ? &o.AddComponent<ui::Canvas>() : nullptr;
        o.SetActive(active);
        return canvas;
    };
    ui::Canvas* shown = child("Shown", true, true);
    ui::Canvas* hidden = child("Hidden", false, true);
    // A child without a canvas has to be passed over without harm.
    child("Plain", true, false);
    SceneObject& nested = rt.CreateObject<ui::RectTransform>("Nested", &shown->GetObject());
    ui::Canvas& grandchild = nested.AddComponent<ui::Canvas>();

    dynamic.SetCanvasesEnabled(false);
    // The canvas component is switched off, not its object, so the grandchild below keeps its own
    // enabled state.
    EXPECT_FALSE(shown->Enabled());
    EXPECT_TRUE(hidden->Enabled()) << "an inactive child is left alone";
    EXPECT_TRUE(grandchild.Enabled()) << "only direct children";
    dynamic.SetCanvasesEnabled(true);
    EXPECT_TRUE(shown->Enabled());
}

// The engine keeps only scene roots across loads: a canvas authored under another object leaves it.
TEST_F(CanvasesTest, ACanvasUnderAnotherObjectIsDetachedAndSurvivesItsScenesUnload) {
    Scene& level = rt.CreateScene("Level");
    // Objects created without a parent go into the active scene, so Holder belongs to the level
    // that is unloaded below.
    rt.SetActiveScene(level);
    SceneObject& holder = rt.CreateObject("Holder");
    // Handles are used because they test false once their object is destroyed, where a plain
    // reference would dangle.
    Handle<SceneObject> sibling(&rt.CreateObject("Sibling", &holder));
    DynamicCanvas& canvas = MakeDynamic("Dynamic", &holder);
    Handle<SceneObject> kept(&canvas.GetObject());
    EXPECT_EQ(kept->Parent(), nullptr);
    // Both moves are done by the time MakeDynamic returns: the canvas has left its parent and its
    // scene before the unload begins.
    EXPECT_EQ(kept->GetScene(), &rt.PersistentScene());
    EXPECT_EQ(sibling->Parent(), &holder) << "the former parent keeps its other children";

    rt.UnloadScene(level);
    rt.Step();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(sibling) << "the rest of the scene went with it";
}

TEST_F(CanvasesTest, WithoutAScalerTheCanvasLogsAndStaysInItsScene) {
    Scene& level = rt.CreateScene("Level");
    rt.SetActiveScene(level);
    SceneObject& o = rt.CreateObject<ui::RectTransform>("Bare");
    o.AddComponent<ui::Canvas>();
    // This object is already active, so the set-up runs inside AddComponent and finds no scaler;
    // the message is expected without a Step.
    o.AddComponent<DynamicCanvas>();
    EXPECT_TRUE(Logged("[DynamicCanvas] No CanvasScaler found on Bare"));
    // The missing scaler ends the set-up before the canvas is moved to the persistent scene, so it
    // would go when the level is unloaded.
    EXPECT_EQ(o.GetScene(), &level);
}

}  // namespace
}  // namespace guitest
