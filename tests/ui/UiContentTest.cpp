// UI content: a GUI template (canvas, button wired to an action, image with a sprite asset, text, animators
// with an inline and a shared controller) loads, instantiates and clicks through its wiring.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/animation/Animator.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderContentTypes.h"
#include "engine/render/UiRendering.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiContentTypes.h"
#include "engine/ui/UiModule.h"

namespace {

using namespace engine;

// Receives the button's wired action. The count is public so that tests can tell which instance
// was called.
class Counter : public Component {
    ENGINE_TYPE(Counter, Component)
public:
    int bumps = 0;
    void Bump() { ++bumps; }
};

struct UiContentWorld {
    // The process id and test name keep parallel runs apart. current_test_info() is null outside a
    // running test, so this world can only be built inside one.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("wc-ui-content-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Must stay declared before rt: Options() hands its address to the runtime during
    // construction, and reverse destruction keeps the stream alive until the runtime is gone.
    std::ostringstream log;
    HeadlessRuntime rt{Options()};
    Assets& assets;

    UiContentWorld() : assets(*rt.Holder<Assets>()) {
        std::filesystem::create_directories(dir);
        // Types and actions are registered before a test loads anything, since content refers to
        // them by name. "Bump" is the action name used by the menu's onClick entry.
        RegisterEngineContentTypes(rt);
        render::RegisterRenderContentTypes(rt);
        ui::RegisterUiContentTypes(rt);
        rt.Holder<ComponentTypes>()->Register<Counter>().Action("Bump", &Counter::Bump);
        assets.SetRoot(dir);
    }
    // The body runs before the members are destroyed, so the directory is deleted while the
    // runtime still exists.
    ~UiContentWorld() { std::filesystem::remove_all(dir); }
    HeadlessOptions Options() {
        HeadlessOptions o;
        o.screen = ScreenSettings::Make(540, 960, 320);
        o.logOutput = &log;
        o.diagnosticsOutput = &log;
        return o;
    }
    void Write(const std::string& assetPath, const std::string& text) const {
        const auto file = dir / assetPath;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before a later load reads it.
        std::ofstream(file) << text;
    }
    // Press and release are queued together and handled by a single step, so the click is complete
    // when this returns.
    void Tap(Vec2 p) {
        rt.InjectPointer({PointerPhase::Down, 0, p, {}});
        rt.InjectPointer({PointerPhase::Up, 0, p, {}});
        rt.Step();
    }
};

// The looping clip never leaves Shown by itself; only the Hide trigger moves the animator to
// Hidden.
constexpr const char* kController = R"({"type": "AnimatorController", "name": "Blink",
  "parameters": [{"name": "Hide", "type": "Trigger"}],
  "states": [{"name": "Shown", "clip": "Show"}, {"name": "Hidden"}],
  "transitions": [{"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "Hide"}]}],
  "clips": [{"name": "Show", "length": 1, "wrapMode": "Loop",
             "curves": [{"path": "", "property": "color.a", "keys": [{"time": 0, "value": 1}]}]}]})";

// The onClick targets are paths that begin with the root's own name, Menu, so renaming the root or
// Badge means changing the wiring too. One click calls two targets: the counter on the root and
// the trigger on Badge's animator.
constexpr const char* kMenu = R"({
  "name": "Menu", "rect": {},
  "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "GraphicRaycaster"}, {"type": "Counter"}],
  "children": [
    {"name": "Play",
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100],
              "sizeDelta": [200, 100]},
     "components": [
       {"type": "Image", "sprite": "sprites/button.json", "imageType": "Sliced", "fillCenter": false,
        "color": [0, 1, 0, 1], "material": "materials/grey.json"},
       {"type": "Button", "onClick": [{"object": "Menu", "component": "Counter", "action": "Bump"},
                                      {"object": "Menu/Badge", "component": "Animator",
                                       "action": "SetTrigger", "argument": "Hide"}]}]},
    {"name": "Title",
     "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80]},
     "components": [{"type": "Text", "text": "<color=#ff0000>Wobble</color> crash", "fontSize": 40,
                     "alignment": "MiddleCenter", "wrap": true, "shrinkToFit": true, "minFontSize": 20}]},
    {"name": "Badge", "rect": {"sizeDelta": [50, 50]},
     "components": [{"type": "Image"},
                    {"type": "Animator", "controllerAsset": "records/blink.json"}]},
    {"name": "Pulse", "rect": {"sizeDelta": [50, 50]},
     "components": [{"type": "Image"},
                    {"type": "Animator", "controller": {"states": [{"name": "Beat"}]}}]},
    {"name": "Sparks",
     "components": [{"type": "ParticleSystem", "main": {"maxParticles": 8}},
                    {"type": "ParticleSystemRenderer", "material": "materials/sparks.json"}]}
  ]})";

// The menu names the other four files by these exact paths, and the root set in UiContentWorld is
// the base for them.
void WriteMenuContent(UiContentWorld& w) {
    w.Write("sprites/button.json", R"({"shape": "roundedRect", "width": 32, "height": 16, "radius": 4})");
    w.Write("materials/grey.json", R"({"shader": "UI/Desaturate"})");
    w.Write("materials/sparks.json", R"({"shader": "ParticlesAdditive"})");
    w.Write("records/blink.json", kController);
    w.Write("templates/menu.json", kMenu);
}

// Follows the content from file to behaviour: load the template, instantiate it, check that the
// fields and assets arrived, and then click. Later checks depend on the earlier clicks, because
// the counter and the animator state carry over.
TEST(UiContent, GuiTemplateLoadsInstantiatesAndAClickCallsItsWiring) {
    UiContentWorld w;
    WriteMenuContent(w);
    auto menuTemplate = w.assets.Load<Template>("templates/menu.json");
    SceneObject& menu = Instantiate(w.rt, *menuTemplate);
    w.rt.Step();

    auto* canvas = menu.GetComponent<ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 3);
    EXPECT_NE(ui::RectOf(menu), nullptr);
    SceneObject& play = menu.GetTransform().Find("Play")->GetObject();
    auto* image = play.GetComponent<ui::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->Sprite(), nullptr);
    EXPECT_EQ(image->Sprite()->image.width, 32);
    EXPECT_EQ(image->SpriteRef().Path(), "sprites/button.json");
    EXPECT_EQ(image->Type(), ui::ImageType::Sliced);
    EXPECT_FALSE(image->FillCenter());
    ASSERT_NE(image->Material(), nullptr);
    EXPECT_EQ(image->Material()->ShaderName(), "UI/Desaturate");
    const auto* title = menu.GetTransform().Find("Title")->GetObject().GetComponent<ui::Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->VisibleText(), "Wobble crash");
    EXPECT_EQ(title->Alignment(), ui::TextAnchor::MiddleCenter);
    EXPECT_TRUE(title->Wrap());
    EXPECT_TRUE(title->ShrinkToFit());
    EXPECT_FLOAT_EQ(title->MinFontSize(), 20);

    auto* badge = menu.GetTransform().Find("Badge")->GetObject().GetComponent<anim::Animator>();
    auto* pulse = menu.GetTransform().Find("Pulse")->GetObject().GetComponent<anim::Animator>();
    ASSERT_NE(badge->Controller(), nullptr);
    EXPECT_EQ(badge->Controller()->name, "Blink");
    EXPECT_TRUE(badge->GetCurrentAnimatorStateInfo().IsName("Shown"));
    ASSERT_NE(pulse->Controller(), nullptr);
    EXPECT_TRUE(pulse->GetCurrentAnimatorStateInfo().IsName("Beat"));
    EXPECT_NE(menu.GetTransform().Find("Sparks")->GetObject().GetComponent<render::ParticleSystemRenderer>(),
              nullptr);

    int codeClicks = 0;
    auto sub = play.GetComponent<ui::Button>()->OnClick().Subscribe([&](rx::Unit) { ++codeClicks; });
    // The button covers x 100 to 300 and y 100 to 200, so (150, 150) is inside. The tap reaches
    // both the wired action and the subscriber in code.
    w.Tap({150, 150});
    EXPECT_EQ(menu.GetComponent<Counter>()->bumps, 1);
    EXPECT_EQ(codeClicks, 1);
    // The click only sets the trigger; the test gives the animator another step before it expects
    // the new state.
    w.rt.Step();
    EXPECT_TRUE(badge->GetCurrentAnimatorStateInfo().IsName("Hidden"));
    w.Tap({20, 20});  // beside the button
    EXPECT_EQ(menu.GetComponent<Counter>()->bumps, 1);

    // A copy of the live tree is wired to its own counter.
    SceneObject& copy = Instantiate(w.rt, menu);
    w.rt.Step();
    // The copy lies over the original at the same pixels, so a tap could not choose between them.
    // Press addresses the copy's button directly.
    copy.GetTransform().Find("Play")->GetObject().GetComponent<ui::Button>()->Press();
    // The copy's counter reaches 1, not 2, so the live count of the original was not copied along
    // with the tree.
    EXPECT_EQ(copy.GetComponent<Counter>()->bumps, 1);
    EXPECT_EQ(menu.GetComponent<Counter>()->bumps, 1);
    // The subscriber holds a reference to the local codeClicks, so it is ended before that
    // variable goes out of scope.
    sub.Dispose();
}

// A bad reference must fail during Load, before any instantiation, and the message must name both
// the referring template and the bad value.
TEST(UiContent, BadReferencesAreErrorsOfTheFileThatNamesThem) {
    struct Case {
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "Image", "sprite": "sprites/missing.json"})", "sprites/missing.json"},
        {R"({"type": "Image", "material": "materials/none.json"})", "materials/none.json"},
        {R"({"type": "Button", "onClick": [{"object": "Box", "component": "Counter", "action": "Nope"}]})",
         "Nope"},
        {R"({"type": "Animator", "controllerAsset": "records/none.json"})", "records/none.json"},
        {R"({"type": "Image", "fillMethod": "Spiral"})", "Spiral"},
    };
    for (const Case& c : cases) {
        // Built anew for each case: the directory name depends only on process and test, so the
        // previous world has to be destroyed before the next one writes.
        UiContentWorld w;
        // The appended Counter makes the button case's target real, which leaves the action name
        // "Nope" as its only mistake.
        w.Write("templates/box.json", std::string(R"({"name": "Box", "rect": {}, "components": [)") +
                                          c.component + R"(, {"type": "Counter"}]})");
        try {
            w.assets.Load<Template>("templates/box.json");
            ADD_FAILURE() << c.component << " loaded";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("templates/box.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

TEST(UiContent, LayoutMeasuresTextWithTheGlyphAtlas) {
    UiContentWorld w;
    // Without the installed rendering, both strings would be estimated at 4 * 0.5 * 40 = 80 wide
    // and the ratio would be 1, far from the 2.5 required below.
    render::InstallUiRendering(w.rt);
    SceneObject& canvas = w.rt.CreateObject<ui::RectTransform>("Canvas");
    canvas.AddComponent<ui::Canvas>();
    SceneObject& label = w.rt.CreateObject<ui::RectTransform>("Label", &canvas);
    auto& text = label.AddComponent<ui::Text>();
    text.SetFontSize(40);
    text.SetText("iiii");
    const float narrow = ui::GetPreferredSize(*ui::RectOf(label), 0);
    text.SetText("WWWW");
    const float wide = ui::GetPreferredSize(*ui::RectOf(label), 0);
    // The estimate gives every character half the font size; real glyphs differ by far more.
    EXPECT_GT(wide, narrow * 2.5f);
    const float oneLine = ui::GetPreferredSize(*ui::RectOf(label), 1);
    EXPECT_GT(oneLine, 30);
    text.SetText("a\nb");
    // A line break adds one full line height, whichever letters the lines hold.
    EXPECT_FLOAT_EQ(ui::GetPreferredSize(*ui::RectOf(label), 1), 2 * oneLine);
}

}  // namespace
