// The static canvas's transition lock: no GUI reacts to touches while a GUI plays its "Open" or "Close"
// animator state, or while input is blocked.
#include "engine/animation/Animator.h"
#include "tests/gui/GuiFixture.h"

namespace guitest {
namespace {

std::shared_ptr<anim::AnimatorController> TransitionController(anim::WrapMode openWrap) {
    auto controller = std::make_shared<anim::AnimatorController>();
    controller->name = "Dialog";
    anim::AnimationClip open;
    open.name = "open";
    open.length = 0.5f;
    open.wrapMode = openWrap;
    // Close starts as a copy of open, so it keeps the 0.5 s length, and only its name and wrap
    // mode are set again.
    anim::AnimationClip close = open;
    close.name = "close";
    close.wrapMode = anim::WrapMode::Once;
    controller->clips = {open, close};
    // Idle has no clip and is the default, so a new GUI does not lock the canvas until a test
    // calls Play.
    controller->states = {{"Idle", "", 1}, {"Open", "open", 1}, {"Close", "close", 1}};
    controller->defaultState = "Idle";
    return controller;
}

class StaticCanvasTest : public GuiFixture {
protected:
    ui::CanvasGroup& Group() { return *staticCanvas->GetComponent<ui::CanvasGroup>(); }

    anim::Animator& AddAnimatedGui(anim::WrapMode openWrap = anim::WrapMode::Once) {
        // The GUI is made a direct child of the canvas, which changes the child count and so
        // causes the watched list to be rebuilt on the next frame.
        SceneObject& gui = rt.CreateObject<ui::RectTransform>("Dialog", &staticCanvas->GetObject());
        auto& animator = gui.AddComponent<anim::Animator>();
        animator.SetController(TransitionController(openWrap));
        return animator;
    }
    // Frames until the canvas is interactable again (at most `limit`).
    int FramesUntilInteractable(int limit) {
        // A frame is stepped before each check, so the smallest result is 1. When the limit runs
        // out the result is -1, which fails both the near and the greater-than expectations of the
        // callers.
        for (int frame = 1; frame <= limit; ++frame) {
            rt.Step();
            if (Group().Interactable())
                return frame;
        }
        return -1;
    }
};

TEST_F(StaticCanvasTest, AnOpenStateLocksTheCanvasUntilItsNormalizedTimeReachesOne) {
    rt.Step();
    ASSERT_TRUE(Group().Interactable());
    auto& animator = AddAnimatedGui();
    animator.Play("Open");
    rt.Step();
    EXPECT_TRUE(Group().Interactable()) << "the frame that rebuilds the watched list leaves the state alone";
    rt.Step();
    EXPECT_FALSE(Group().Interactable());
    // The 0.5 s clip lasts 30 frames and two have already been stepped since Play, which leaves
    // about 28.
    const int frames = FramesUntilInteractable(60);
    EXPECT_NEAR(frames, 28, 2) << "0.5 s clip: the lock ends when the state reaches its end";

    animator.Play("Close");
    rt.Step(2);
    EXPECT_FALSE(Group().Interactable()) << "the close state locks too, without a rebuild";
    EXPECT_GT(FramesUntilInteractable(60), 20);
}

struct FreeCase {
    const char* name;
    anim::WrapMode wrap;
    float speed;
};

class StaticCanvasFreeTest : public StaticCanvasTest, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(StaticCanvasFreeTest, LoopingOrStoppedStatesDoNotLock) {
    auto& animator = AddAnimatedGui(GetParam().wrap);
    animator.SetSpeed(GetParam().speed);
    // This frame takes up the rebuild, so the frames in the loop really do check the animator's
    // state.
    rt.Step();
    // Play starts halfway, below a normalized time of one. At speed 0 the state would never reach
    // one, so locking on it would hold the canvas for good. The 40 frames also outlast a full
    // 30-frame loop.
    animator.Play("Open", 0.5f);
    for (int i = 0; i < 40; ++i) {
        rt.Step();
        ASSERT_TRUE(Group().Interactable()) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StaticCanvasFreeTest,
                         ::testing::Values(FreeCase{"Looping", anim::WrapMode::Loop, 1},
                                           FreeCase{"Stopped", anim::WrapMode::Once, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticCanvasTest, AnInputBlockLocksFromTheNextFrameWithAnUnchangedChildCount) {
    rt.Step();
    staticCanvas->SetInputBlock(true);
    AddAnimatedGui();  // the child count changes in the same frame
    rt.Step();
    EXPECT_TRUE(Group().Interactable()) << "a rebuild frame does not touch the state";
    rt.Step();
    EXPECT_FALSE(Group().Interactable());
    staticCanvas->SetInputBlock(false);
    rt.Step();
    EXPECT_TRUE(Group().Interactable());
}

TEST_F(StaticCanvasTest, ADestroyedWatchedAnimatorIsSkipped) {
    auto& animator = AddAnimatedGui();
    rt.Step();
    animator.Play("Open");
    rt.Step(2);
    ASSERT_FALSE(Group().Interactable());
    // Only the component is destroyed. The GUI object stays, so the child count is unchanged, no
    // rebuild happens, and the list still holds the dead animator when the next frame reads it.
    rt.DestroyImmediate(animator);
    rt.Step();
    EXPECT_TRUE(Group().Interactable());
}

}  // namespace
}  // namespace guitest
