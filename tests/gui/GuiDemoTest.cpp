// The GUI demo (`wobblecrash --gui-demo --headless`): the built content's demo scene shows a screen, a
// dialog over it and a toast through the real GUI manager and pool; the toast goes away after its hide
// animation; the dialog's tabs and close button work.
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"
#include "app/HeadlessSession.h"
#include "app/StateDump.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "gui/carousel/CarouselAxisScrollers.h"
#include "gui/controllers/ScreenMessage.h"
#include "gui/demo/DemoCarousels.h"
#include "gui/demo/GuiDemo.h"
#include "tests/support/TempFolder.h"

namespace guitest {
namespace {

using Orvel::Gui::Controllers::ScreenMessage;
using Orvel::Gui::Controllers::Elements::MessageElement;
using Orvel::Gui::Demo::DemoDialog;
using Json = nlohmann::ordered_json;

// Runs the demo in a headless session on a temporary profile and the built content. A test calls
// Start once, which prepares the session, then moves it by absolute frame numbers and reads the
// outcome from live components or the dumped state.
class GuiDemoTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the session goes first, while its error stream
    // and profile folder still exist.
    testsupport::TempFolder folder;
    std::ostringstream errors;
    std::unique_ptr<app::HeadlessSession> session;

    // Has to return void because it uses ASSERT_EQ, which leaves the function on failure. The
    // session's own messages are added to the failure text.
    void Start(std::int64_t frames) {
        app::Options o;
        o.mode = app::Mode::Headless;
        o.guiDemo = true;
        o.profileDir = (folder.Path() / "profile").string();
        o.contentDir = WC_TEST_CONTENT_DIR;
        o.frames = frames;
        session = std::make_unique<app::HeadlessSession>(o, errors);
        ASSERT_EQ(session->Prepare(), 0) << errors.str();
    }
    // The frame is an absolute count from the session's start, not a number of steps. The loop
    // also ends when the session is done, so a target past its end cannot hang the test.
    void StepTo(std::int64_t frame) {
        while (session->Frames() < frame && !session->Done())
            session->Step();
    }
    engine::HeadlessRuntime& Rt() { return session->Runtime(); }
    // Searches the scene anew at each call. The raw pointers are good only until the next step,
    // since a toast destroys itself.
    std::vector<MessageElement*> Toasts() { return Rt().FindObjectsOfType<MessageElement>(); }
};

TEST_F(GuiDemoTest, ShowsAScreenADialogAndAToastThatGoesAwayAfterItsHide) {
    // 400 frames leave room: the toast has to appear by frame 60, and the last look is 240 frames
    // later, at 300 at most.
    Start(400);
    // Finds the frame at which the toast appears instead of assuming one. The limit of 60 turns a
    // missing toast into a failed check below.
    while (Toasts().empty() && session->Frames() < 60)
        session->Step();
    const std::int64_t shown = session->Frames();
    const Json stack = app::DumpState(Rt())["gui"]["stack"];
    // The dump lists the stack from the bottom up: screen, dialog, then the overlay that holds the
    // toasts.
    ASSERT_EQ(stack.size(), 3u) << stack.dump();
    EXPECT_EQ(stack[0]["type"], "DemoScreen");
    EXPECT_EQ(stack[0]["mode"], "Screen");
    EXPECT_EQ(stack[1]["type"], "DemoDialog");
    EXPECT_EQ(stack[1]["mode"], "Dialog");
    EXPECT_EQ(stack[2]["type"], "ScreenMessage");
    EXPECT_EQ(stack[2]["mode"], "Persistent");
    ASSERT_EQ(Toasts().size(), 1u);
    // A handle outlives its target and turns false with it, so the toast can be checked after it
    // is destroyed.
    engine::Handle<MessageElement> toast(Toasts()[0]);
    EXPECT_EQ(toast->_messageText->GetText(), "Welcome to the GUI demo");
    // 190 frames are about 3.17 s, shortly after the 180 frames of info time. At 240 frames, or 4
    // s, the hide animation must be over.
    StepTo(shown + 190);  // past the 3 s info time: the hide animation runs
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->_animator->GetCurrentAnimatorStateInfo().IsName("Hide"));
    StepTo(shown + 240);
    EXPECT_FALSE(toast) << "the hide animation destroyed the toast";
    EXPECT_EQ(app::DumpState(Rt())["gui"]["stack"].size(), 3u) << "the overlay stays";
    EXPECT_TRUE(errors.str().empty()) << errors.str();
}

TEST_F(GuiDemoTest, TheDialogsTabsSwitchPagesAndItsButtonClosesIt) {
    Start(400);
    StepTo(30);
    auto* dialog = Rt().FindObjectOfType<DemoDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ShownPage(), 0) << "the dialog's set-up selected the first tab";
    auto* tabs = dialog->_tabs.Get();
    // Presses the tab's button instead of selecting the page directly, so the whole way from
    // button to page is tested. The page must switch within the call, as no step follows.
    tabs->Tabs().at(1)->Button()->Press();
    EXPECT_EQ(dialog->ShownPage(), 1);
    EXPECT_TRUE(dialog->_secondPage->ActiveSelf());
    EXPECT_FALSE(dialog->_firstPage->ActiveSelf());
    dialog->_closeButton->Press();
    // Dumped right after the press without a step, so the dialog has to leave the stack at once:
    // three entries become two.
    const Json stack = app::DumpState(Rt())["gui"]["stack"];
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0]["type"], "DemoScreen");
    EXPECT_EQ(stack[1]["type"], "ScreenMessage");
}

TEST_F(GuiDemoTest, TheScreenShowsALongListWithAFewRowsAndTheWheel) {
    Start(400);
    StepTo(30);
    auto* demo = Rt().FindObjectOfType<Orvel::Gui::Demo::DemoCarousels>();
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(demo->List(), nullptr);
    EXPECT_EQ(demo->List()->Data().size(), 200u);
    EXPECT_LT(demo->List()->Items().size(), 20u) << "a few recycled rows show the long list";
    EXPECT_EQ(demo->List()->GetFirstIndex(), 0);
    // A fling down the list recycles rows: later items come into view.
    demo->ListScroller()->SetVelocity({0, 6000});
    // Gives the fling 90 frames, or 1.5 s, to scroll.
    StepTo(120);
    // A missing index counts as 0 here and so fails the check.
    EXPECT_GT(demo->List()->GetFirstIndex().value_or(0), 5);
    ASSERT_NE(demo->Wheel(), nullptr);
    demo->Wheel()->SetMagnetPosition(0.25f);
    // The wheel gets 240 frames, or 4 s, to reach the magnet, and may end within 0.01 of it.
    StepTo(360);
    EXPECT_NEAR(demo->Wheel()->NormalizedValue, 0.25f, 0.01f) << "the wheel settles on its magnet";
    EXPECT_TRUE(errors.str().empty()) << errors.str();
}

// Takes the same options through the command line parser and a complete Run, where the tests above
// fill in Options by hand and step the session themselves.
TEST(GuiDemoCommandLine, TheModeRunsHeadlessForAGivenNumberOfFrames) {
    testsupport::TempFolder folder;
    std::ostringstream errors;
    const app::ParseResult parsed = app::ParseCommandLine(
        {"--gui-demo", "--headless", "--frames", "30", "--content", WC_TEST_CONTENT_DIR, "--profile",
         (folder.Path() / "profile").string(), "--dump-state", folder.File("state.json")});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.guiDemo);
    EXPECT_EQ(app::HeadlessSession(parsed.options, errors).Run(), 0) << errors.str();
    // The two demo modes exclude each other, so asking for both is a parse error.
    EXPECT_FALSE(app::ParseCommandLine({"--gui-demo", "--demo"}).ok());
}

}  // namespace
}  // namespace guitest
