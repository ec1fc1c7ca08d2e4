// Scripted clicks go through the player's path: a pointer down and up at the centre of the button's screen
// rectangle, delivered by the UI event system. A button that is not interactable hears the tap and ignores
// it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/HeadlessClickResolver.h"
#include "app/HeadlessInputDriver.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "gui/GuiController.h"

namespace apptest {

using namespace engine;

// An empty screen type: scripted paths begin with the type name of a live GUI, so
// "TestScreen/Panel/Play" starts its search at this screen's object.
class TestScreen : public Orvel::Gui::GuiController {
    ENGINE_TYPE(TestScreen, Orvel::Gui::GuiController)

public:
    static void DescribeFields(FieldTable<TestScreen>& f) { f.Base<Orvel::Gui::GuiController>(); }
};

namespace {

class HeadlessClick : public ::testing::Test {
protected:
    // Declared before the runtime, which is given its address: members are built in this order and
    // destroyed in reverse, so the stream outlives its user.
    std::ostringstream log;
    HeadlessRuntime rt{Options(&log)};
    ui::Button* button = nullptr;
    int clicks = 0;
    rx::Disposable subscription;

    static HeadlessOptions Options(std::ostream* out) {
        HeadlessOptions o;
        o.screen = ScreenSettings::Make(1080, 1920, 420);
        o.logOutput = out;
        o.diagnosticsOutput = out;
        return o;
    }

    void SetUp() override {
        SceneObject& canvas = rt.CreateObject<ui::RectTransform>("Canvas");
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::GraphicRaycaster>();
        SceneObject& screen = rt.CreateObject<ui::RectTransform>("TestScreen", &canvas);
        Stretch(screen);
        screen.AddComponent<ui::CanvasGroup>();
        screen.AddComponent<TestScreen>()._animationType = Orvel::Gui::GuiController::AnimationType::None;
        SceneObject& panel = rt.CreateObject<ui::RectTransform>("Panel", &screen);
        Stretch(panel);
        SceneObject& play = rt.CreateObject<ui::RectTransform>("Play", &panel);
        auto* rect = ui::RectOf(play);
        // Both anchors sit at one point, so the size delta is the whole size, 200 by 80. The
        // button's centre lands at 0.25 * 1080 = 270 and 0.1 * 1920 = 192, the pixels the resolver
        // test expects.
        rect->SetAnchors({0.25f, 0.1f}, {0.25f, 0.1f});
        rect->SetSizeDelta({200, 80});
        play.AddComponent<ui::Image>();
        button = &play.AddComponent<ui::Button>();
        subscription = button->OnClick().Subscribe([this] { ++clicks; });
        rt.Step();  // the overlay canvas fits the screen
    }
    // The handler captures the fixture, so it is detached while the button and the runtime still
    // exist.
    void TearDown() override { subscription.Dispose(); }

    // Fills the parent: the anchors go to its corners and the offsets are zero. With the screen
    // and the panel both stretched, the button's anchor fractions count from the full 1080 by 1920
    // screen.
    static void Stretch(SceneObject& o) {
        auto* rect = ui::RectOf(o);
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetOffsetMin({});
        rect->SetOffsetMax({});
    }

    // Call it after set-up, whose frame has already laid out the canvas. The returned reference is
    // the live module, so a test can step the runtime and then read the outcome of its clicks from
    // it.
    app::HeadlessInputDriver& Drive(std::vector<app::ScriptedEvent> events) {
        return rt.AddModule<app::HeadlessInputDriver>(rt.Headless(), std::move(events));
    }
    static app::ScriptedEvent Click(double t, std::string path) {
        return {t, 1, app::ScriptedClick{std::move(path)}};
    }
};

TEST_F(HeadlessClick, ResolvesToTheCentreOfTheButtonInScreenPixels) {
    const auto r = app::ResolveClick(rt, "TestScreen/Panel/Play");
    ASSERT_TRUE(r.target) << r.whyNot;
    EXPECT_EQ(r.target->button, button);
    EXPECT_FLOAT_EQ(r.target->screenPoint.x, 270);
    EXPECT_FLOAT_EQ(r.target->screenPoint.y, 192);
    // A path of just the type name resolves to the screen's own object, so a target need not be a
    // child.
    const auto self = app::ResolveClick(rt, "TestScreen");
    ASSERT_TRUE(self.target);
    EXPECT_EQ(self.target->object->Name(), "TestScreen");
}

TEST_F(HeadlessClick, ScriptedClickReachesTheClickHandlerAtItsTime) {
    auto& driver = Drive({Click(0.25, "TestScreen/Panel/Play")});
    rt.Step(10);  // game time 1/6 s after set-up's frame
    EXPECT_EQ(clicks, 0) << "not before its time";
    // Twenty frames at 60 per second make 1/3 s, past the 0.25 s of the event; after the first
    // ten, at 1/6 s, it was still waiting.
    rt.Step(10);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(driver.Clicks().size(), 1u);
    EXPECT_TRUE(driver.Clicks()[0].found);
    EXPECT_TRUE(driver.Clicks()[0].interactable);
    EXPECT_TRUE(driver.Finished());
}

TEST_F(HeadlessClick, ClickOnAButtonThatIsNotInteractableIsSwallowed) {
    button->SetInteractable(false);
    auto& driver = Drive({Click(0.1, "TestScreen/Panel/Play")});
    rt.Step(20);
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(driver.Clicks().size(), 1u);
    // Found and interactable are separate answers: the path led to a button and the tap was sent,
    // yet the click handler did not run. A script's author can thus tell a disabled button from a
    // wrong path.
    EXPECT_TRUE(driver.Clicks()[0].found) << "the tap was made";
    EXPECT_FALSE(driver.Clicks()[0].interactable);
}

TEST_F(HeadlessClick, ClicksOnMissingTargetsAreReportedNotGuessed) {
    // Two ways to miss: the first path names a live screen but no such child, the second a screen
    // type that is not there. Both are due at the same time, and the results keep the order of the
    // script.
    auto& driver = Drive({Click(0.1, "TestScreen/Panel/Nope"), Click(0.1, "LobbyScreen/Play")});
    rt.Step(20);
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(driver.Clicks().size(), 2u);
    EXPECT_EQ(driver.Clicks()[0].whyNot, "TestScreen has no object at \"Panel/Nope\"");
    EXPECT_EQ(driver.Clicks()[1].whyNot, "no live GUI of type LobbyScreen");
    EXPECT_NE(log.str().find("click on LobbyScreen/Play at t=0.1 missed"), std::string::npos) << log.str();
}

TEST_F(HeadlessClick, KeyPressGoesDownAndUpInTheNextFrame) {
    Drive({{0.0, 1, app::ScriptedKey{Key::Escape}}});
    rt.Step();
    // The down state belongs to the first frame and the up state to the next. In that second frame
    // the key already counts as released, so a held-key query is false while the key-up query is
    // true.
    EXPECT_TRUE(rt.Input().GetKeyDown(Key::Escape));
    rt.Step();
    EXPECT_TRUE(rt.Input().GetKeyUp(Key::Escape));
    EXPECT_FALSE(rt.Input().GetKey(Key::Escape));
}

}  // namespace
}  // namespace apptest
