// The authored test GUIs (content/templates/gui/tests), one per open/close animation kind, loaded from the
// real content folder into the GUI pool and shown and closed through the GuiManager.
#include <filesystem>

#include "engine/content/Assets.h"
#include "engine/render/RenderContentTypes.h"
#include "gui/testgui/TestGuis.h"
#include "tests/gui/GuiFixture.h"

namespace guitest {
namespace {

using namespace Orvel::Gui::Tests;

struct TestGuiCase {
    const TypeInfo* type;
    AnimationType animation;
    int maxOpenFrames;   // frames until the open animation has finished
    int maxCloseFrames;  // frames until the GUI is back in the pool
};

class TestGuiContentTest : public GuiFixture, public ::testing::WithParamInterface<TestGuiCase> {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        render::RegisterRenderContentTypes(rt);  // sprites and materials of the templates
        auto& assets = *rt.Holder<Assets>();
        assets.SetRoot(std::filesystem::path(WC_SOURCE_DIR) / "content");
        const std::string name = GetParam().type->Name();
        const std::string path = "templates/gui/tests/" + name + ".json";
        ASSERT_TRUE(pool->AddTemplate(name, AssetRef<Template>(path, assets.Load<Template>(path)), 1));
    }

    template <class F>
    int FramesUntil(int limit, F done) {
        if (done())
            return 0;
        for (int frame = 1; frame <= limit; ++frame) {
            rt.Step();
            if (done())
                return frame;
        }
        return -1;
    }
};

TEST_P(TestGuiContentTest, OpensAndClosesWithItsAnimationAndItsCloseButton) {
    const TestGuiCase& c = GetParam();
    logs.clear();
    auto* gui = static_cast<TestGui*>(manager->Show(*c.type, DisplayMode::DialogAddFront));
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->_animationType, c.animation) << "the authored animation type survives the pool copy";
    EXPECT_EQ(gui->InitCount(), 1) << "a preloaded instance runs Init at its show";
    EXPECT_FALSE(Logged("No GentleAnimation")) << "every kind finds its animation component";
    EXPECT_FALSE(Logged("No PopupFX"));

    const int openFrames = FramesUntil(c.maxOpenFrames + 5, [&] { return gui->IsDialogOpened(); });
    EXPECT_GE(openFrames, 0) << "never opened";
    EXPECT_LE(openFrames, c.maxOpenFrames);
    rt.Step();  // an animator applies its end pose in the frame after the wait ends
    EXPECT_FLOAT_EQ(gui->CanvasGroup().Alpha(), 1);

    ASSERT_TRUE(gui->_closeBtn);
    gui->_closeBtn->OnClick().Execute();
    EXPECT_EQ(gui->IsClosing(), c.maxCloseFrames > 0)
        << "an animated close is under way (an instant one is done)";
    EXPECT_TRUE(manager->Stack().empty()) << "a closing GUI leaves the stack at once";
    const int closeFrames = FramesUntil(c.maxCloseFrames + 5, [&] { return !gui->GetObject().ActiveSelf(); });
    EXPECT_GE(closeFrames, 0) << "never returned to the pool";
    EXPECT_LE(closeFrames, c.maxCloseFrames);

    auto* again = manager->Show(*c.type, DisplayMode::DialogAddFront);
    EXPECT_EQ(again, gui) << "the same pooled instance is shown again";
    EXPECT_EQ(gui->InitCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    AnimationKinds, TestGuiContentTest,
    ::testing::Values(TestGuiCase{&TestGuiNone::StaticType(), AnimationType::None, 0, 0},
                      TestGuiCase{&TestGuiAnimator::StaticType(), AnimationType::Animator, 32, 32},
                      TestGuiCase{&TestGuiGentle::StaticType(), AnimationType::GentleAnimation, 26, 26},
                      TestGuiCase{&TestGuiCrossFade::StaticType(), AnimationType::CrossFade, 17, 17},
                      TestGuiCase{&TestGuiPopup::StaticType(), AnimationType::PopupTweener, 0, 17}),
    [](const auto& info) { return info.param.type->Name(); });

// The authored animator GUI closed while its open animation still runs: the close takes it back to the pool
// at once, the open's wait never finishes later on the pooled instance, and the next show opens normally.
class AnimatorCloseDuringOpenTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        render::RegisterRenderContentTypes(rt);
        auto& assets = *rt.Holder<Assets>();
        assets.SetRoot(std::filesystem::path(WC_SOURCE_DIR) / "content");
        const std::string path = "templates/gui/tests/TestGuiAnimator.json";
        ASSERT_TRUE(
            pool->AddTemplate("TestGuiAnimator", AssetRef<Template>(path, assets.Load<Template>(path)), 1));
    }
};

TEST_F(AnimatorCloseDuringOpenTest, ClosesAtOnceAndTheNextShowOpensAgain) {
    auto* gui = manager->Show<TestGuiAnimator>(DisplayMode::DialogAddFront);
    ASSERT_NE(gui, nullptr);
    ASSERT_GT(gui->GetAnimationTime("open", 1, false), 0) << "the pooled copy kept its animator's clips";
    rt.Step(6);  // 0.1 s into the half-second open
    ASSERT_FALSE(gui->IsDialogOpened());
    manager->Close(gui, true);
    EXPECT_FALSE(gui->GetObject().ActiveSelf()) << "back in the pool at once";
    EXPECT_TRUE(manager->Stack().empty());
    rt.Step(60);  // past the end of the open's wait
    EXPECT_FALSE(gui->GetObject().ActiveSelf());
    EXPECT_FALSE(gui->IsDialogOpened()) << "the stopped open never reports itself finished";
    EXPECT_FALSE(Logged("rror"));

    auto* again = manager->Show<TestGuiAnimator>(DisplayMode::DialogAddFront);
    ASSERT_EQ(again, gui);
    int frames = 0;
    while (!gui->IsDialogOpened() && frames < 40) {
        rt.Step();
        ++frames;
    }
    EXPECT_TRUE(gui->IsDialogOpened());
    EXPECT_GE(frames, 25) << "the whole open animation plays again";
}

}  // namespace
}  // namespace guitest
