// The timing aids of BaseSceneObject, the trigger broadcast and the canvas-group cross-fade.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/physics/Rigidbody.h"
#include "gui/UICanvasGroupBase.h"

namespace {

using namespace engine;

// The using declarations make the timing and trigger methods callable from the tests, and the
// override records the marks received in their order.
class Probe : public Orvel::UI::UICanvasGroupBase {
    ENGINE_TYPE(Probe, Orvel::UI::UICanvasGroupBase)

public:
    using BaseSceneObject::Call;
    using BaseSceneObject::Trigger;
    using BaseSceneObject::WaitForFrames;
    std::vector<TriggerMark> marks;
    void OnTrigger(TriggerMark mark) override { marks.push_back(mark); }
};

class CanvasGroupBaseTest : public ::testing::Test {
protected:
    HeadlessRuntime rt;
    // The probe is created through rt, so rt must stay declared before it.
    Probe& probe = rt.CreateObject<ui::RectTransform>("Probe").AddComponent<Probe>();
};

TEST_F(CanvasGroupBaseTest, WaitForFramesRunsAtOnceForZeroAndAfterTheFramesOtherwise) {
    int ran = 0;
    // With nothing to wait for, no routine is started, so the returned handle is empty.
    EXPECT_FALSE(probe.WaitForFrames(0, [&] { ++ran; }));
    EXPECT_EQ(ran, 1) << "zero frames: inside the call";
    EXPECT_TRUE(probe.WaitForFrames(2, [&] { ++ran; }));
    rt.Step();
    EXPECT_EQ(ran, 1);
    rt.Step();
    EXPECT_EQ(ran, 2);

    probe.GetObject().SetActive(false);
    // Call behaves like a wait of zero frames here: the delay of 5 is ignored and the handle is
    // empty.
    EXPECT_FALSE(probe.Call(5, [&] { ++ran; }));
    EXPECT_EQ(ran, 3) << "an inactive object runs the action at once";
}

TEST_F(CanvasGroupBaseTest, ACrossFadeStopsTheRoutinesAlreadyRunning) {
    bool called = false;
    auto pending = probe.Call(0.1f, [&] { called = true; });
    probe.CanvasGroup().SetAlpha(0);
    bool faded = false;
    // Starting the fade stops the delayed call made above, while the routine of the fade itself
    // must keep running.
    auto fade = probe.CrossFadeAlpha(1, 4, 0, [&] { faded = true; });
    EXPECT_FALSE(probe.IsRoutineRunning(pending));
    EXPECT_TRUE(probe.IsRoutineRunning(fade));
    // At 1/60 s a step this is about 0.33 s, well past the delay of 0.1 s, so the stopped call
    // would have shown itself by now.
    rt.Step(20);
    EXPECT_FALSE(called);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(probe.CanvasGroup().Alpha(), 1);
    EXPECT_TRUE(probe.Visible());
    EXPECT_FALSE(probe.InTransition());
}

TEST_F(CanvasGroupBaseTest, LerpFadesApproachAndVisibilityFollowsTheHiddenAlpha) {
    // Hidden means this alpha, not zero: the group counts as invisible at 0.2 and no longer blocks
    // raycasts.
    probe.m_HideAlpha = 0.2f;
    probe.SetVisible(false, true, false);
    EXPECT_FLOAT_EQ(probe.CanvasGroup().Alpha(), 0.2f);
    EXPECT_FALSE(probe.CanvasGroup().BlocksRaycasts());
    EXPECT_FALSE(probe.Visible());
    probe.CrossFadeAlpha(1, 6, 0, Orvel::UI::UICanvasGroupBase::TransitionType::Lerp, nullptr);
    // Checked early and late: after 3 steps the fade from 0.2 is still under way, and after 60
    // more it must have arrived at 1 and not just come near it.
    rt.Step(3);
    EXPECT_TRUE(probe.InTransition());
    rt.Step(60);
    EXPECT_FLOAT_EQ(probe.CanvasGroup().Alpha(), 1);
}

TEST_F(CanvasGroupBaseTest, TheCachedLookupsFindTheBodyAndAnimatorAndTheAnimatorsWarningsGoQuiet) {
    EXPECT_EQ(probe.ThisBody(), nullptr);
    EXPECT_EQ(probe.ThisAnimator(), nullptr);
    SceneObject& rigged = rt.CreateObject<ui::RectTransform>("Rigged");
    auto& body = rigged.AddComponent<Rigidbody>();
    auto& animator = rigged.AddComponent<anim::Animator>();
    // Makes sure the warnings start switched on, otherwise the last check would prove nothing.
    ASSERT_TRUE(animator.LogWarnings());
    // Added after the body and the animator, because the animator's warnings are switched off at
    // the moment the probe is created.
    auto& base = rigged.AddComponent<Probe>();
    EXPECT_EQ(base.ThisBody(), &body);
    EXPECT_EQ(base.ThisAnimator(), &animator);
    EXPECT_FALSE(animator.LogWarnings()) << "switched off when the base is created";
}

TEST_F(CanvasGroupBaseTest, ATriggerMarkReachesEveryLiveBaseSceneObject) {
    auto& other = rt.CreateObject("Other").AddComponent<Probe>();
    // The mark is sent through one probe, yet the sender itself and the unrelated object both
    // receive it.
    probe.Trigger(TriggerMark::FullHp);
    EXPECT_EQ(probe.marks, std::vector<TriggerMark>{TriggerMark::FullHp});
    EXPECT_EQ(other.marks, std::vector<TriggerMark>{TriggerMark::FullHp});
    // From here on the reference other is dangling, so the last check reads the marks of the
    // remaining probe alone.
    rt.DestroyImmediate(other.GetObject());
    probe.Trigger(TriggerMark::EndBattle);
    EXPECT_EQ(probe.marks.size(), 2u);
}

}  // namespace
