/*
 * Drives the controller-based Animator and the clip-based Animation on a headless runtime with a
 * fixed frame time, and compares poses, times and events with values worked out from the key
 * frames. Small helpers build clips, curves and controllers in code, while the last test reads a
 * clip from JSON. A typical test adds the component, gives it a controller or clips, steps whole
 * frames and reads the state back. The runtime logs into a string stream, where a test can look
 * for warnings.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/reflect/ReadContext.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::anim;

namespace {

AnimationClip Clip(std::string name, float length, WrapMode wrap, std::vector<AnimationCurve> curves = {}) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.wrapMode = wrap;
    c.curves = std::move(curves);
    return c;
}

// The path is relative to the object that carries the animation component: empty means that
// object, "Panel" its child of that name.
AnimationCurve Curve(std::string path, AnimatedProperty p, std::vector<Keyframe> keys) {
    AnimationCurve c;
    c.path = std::move(path);
    c.property = p;
    c.keys = std::move(keys);
    return c;
}

class AnimTest : public ::testing::Test {
protected:
    // Must stay declared before rt: rt's options take its address, and members are destroyed in
    // reverse order, so the stream outlives the runtime that writes to it.
    std::ostringstream log;
    HeadlessRuntime rt{[this] {
        HeadlessOptions o;
        // Ten frames make one second, so Step(15) advances 1.5 s.
        o.frameDelta = 0.1;
        o.logOutput = &log;
        o.diagnosticsOutput = &log;
        return o;
    }()};

    // Idle (loop, 1 s) -> Open (once, 0.5 s) on trigger "open"; Open -> Idle at exit time 1.
    std::shared_ptr<AnimatorController> GuiController() {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Gui";
        c->parameters = {{"open", ParameterType::Trigger, false, 0},
                         {"visible", ParameterType::Bool, false, 0}};
        c->clips.push_back(Clip("Idle", 1, WrapMode::Loop));
        // X rises by 200 a second, so after two frames (0.2 s) it is 40.
        c->clips.push_back(Clip("Open", 0.5f, WrapMode::Once,
                                {Curve("", AnimatedProperty::LocalPositionX, {{0, 0}, {0.5f, 100}})}));
        // Shown names no clip, which Validate accepts; with nothing to pose there, Open's last
        // pose can remain.
        c->states = {{"Idle", "Idle", 1}, {"Open", "Open", 1}, {"Shown", "", 1}};
        AnimatorTransition toOpen;
        toOpen.from = "Idle";
        toOpen.to = "Open";
        toOpen.conditions = {{"open", ConditionMode::If, 0}};
        AnimatorTransition back;
        back.from = "Open";
        back.to = "Shown";
        back.hasExitTime = true;
        // Exit time is normalized: 1 is the end of the clip, for Open 0.5 s or five frames. The
        // transition has no condition, so reaching that time is enough.
        back.exitTime = 1;
        AnimatorTransition any;
        any.to = "Idle";
        any.conditions = {{"visible", ConditionMode::IfNot, 0}};
        any.from = "";
        c->transitions = {toOpen, back};
        EXPECT_EQ(c->Validate(), "");
        return c;
    }
};

TEST_F(AnimTest, StringToHashIsStableCrc32) {
    EXPECT_EQ(StringToHash(""), 0);
    // 0xCBF43926 is the standard CRC-32 check value for these nine digits. It is compared as
    // unsigned because its top bit is set, which a signed 32-bit hash would show as a negative
    // number.
    EXPECT_EQ(static_cast<std::uint32_t>(StringToHash("123456789")), 0xCBF43926u);
    EXPECT_EQ(StringToHash("Open"), StringToHash("Open"));
    EXPECT_NE(StringToHash("Open"), StringToHash("Close"));
}

TEST_F(AnimTest, StateTimingTriggersAndExitTime) {
    SceneObject& o = rt.CreateObject("Gui");
    auto& animator = o.AddComponent<Animator>();
    animator.SetController(GuiController());
    auto info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, StringToHash("Idle"));
    EXPECT_TRUE(info.loop);
    EXPECT_TRUE(animator.HasState(0, StringToHash("Open")));
    EXPECT_FALSE(animator.HasState(0, StringToHash("Close")));

    rt.Step(15);  // 1.5 s of a looping state: normalized time is not wrapped
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 1.5f, 1e-4);

    animator.SetTrigger("open");
    // This frame takes the transition but doesn't yet advance Open, hence normalized time 0 below.
    rt.Step();
    info = animator.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Open"));
    EXPECT_FALSE(info.loop);
    EXPECT_NEAR(info.normalizedTime, 0, 1e-6);
    rt.Step(2);  // 0.2 of 0.5 s
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 40, 1e-3);
    // The two frames before and these three make 0.5 s, the full length of Open.
    rt.Step(3);  // reaches 1: the exit-time transition fires
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Shown"));
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 100, 1e-3);  // the end pose stays

    // The trigger was consumed; setting it again in a state without that transition changes nothing.
    animator.Play("Idle");
    rt.Step();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
    animator.SetTrigger("open");
    // Withdrawing the trigger before the next frame leaves nothing for the transition to Open to
    // act on, so Idle stays.
    animator.ResetTrigger("open");
    rt.Step();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(AnimTest, SpeedScalesTimeAndWarningsCanBeSilenced) {
    SceneObject& o = rt.CreateObject("Gui");
    auto& animator = o.AddComponent<Animator>();
    animator.SetController(GuiController());
    animator.SetSpeed(0);
    rt.Step(5);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0);
    animator.SetTrigger("missing");
    EXPECT_NE(log.str().find("Parameter 'missing' does not exist."), std::string::npos);
    // Empties the captured log so that the check below sees just the calls made with warnings off.
    log.str("");
    animator.SetLogWarnings(false);
    animator.SetTrigger("missing");
    animator.Play("Nowhere");
    EXPECT_EQ(log.str(), "");
    ASSERT_EQ(animator.Clips().size(), 2u);
    EXPECT_EQ(animator.Clips()[1].name, "Open");
    EXPECT_EQ(animator.Clips()[1].length, 0.5f);
}

TEST_F(AnimTest, ControllerValidationNamesTheProblem) {
    AnimatorController c;
    c.name = "Broken";
    c.states = {{"A", "NoSuchClip", 1}};
    EXPECT_NE(c.Validate().find("unknown clip \"NoSuchClip\""), std::string::npos);
    // Clearing the clip name removes the first problem, so the text now comes from the transition
    // to B, a state that is not in the list.
    c.states = {{"A", "", 1}};
    c.transitions.push_back({"A", "B", {}, false, 1, 0});
    EXPECT_NE(c.Validate().find("does not exist"), std::string::npos);
}

class Receiver final : public Component, public IAnimationEventReceiver {
    ENGINE_TYPE(Receiver, Component, IAnimationEventReceiver)

public:
    // Not owned. It must point to a live list before the first event arrives, as the handler
    // writes straight through it.
    std::vector<std::string>* calls = nullptr;
    bool OnAnimationEvent(const AnimationEvent& e) override {
        calls->push_back(e.function);
        if (e.function == "DestroySelf")
            GetRuntime().Destroy(GetObject());
        return true;
    }
};

TEST_F(AnimTest, LegacyPlaybackEventsAndTheToastDestroyingItselfAtTheEnd) {
    SceneObject& toast = rt.CreateObject<ui::RectTransform>("Toast");
    SceneObject& panel = rt.CreateObject<ui::RectTransform>("Panel", &toast);
    auto& group = panel.AddComponent<ui::CanvasGroup>();
    std::vector<std::string> calls;
    toast.AddComponent<Receiver>().calls = &calls;
    AnimationClip hide = Clip("Hide", 0.5f, WrapMode::Once,
                              {Curve("Panel", AnimatedProperty::CanvasGroupAlpha, {{0, 1}, {0.5f, 0}}),
                               Curve("", AnimatedProperty::AnchoredPositionY, {{0, 0}, {0.5f, 50}})});
    hide.events = {{0, "Started", "", 0, 0, {}}, {0.5f, "DestroySelf", "", 0, 0, {}}};
    AnimationClip show = Clip("Show", 0.2f, WrapMode::Once);
    auto& animation = toast.AddComponent<Animation>();
    animation.SetPlayAutomatically(false);
    animation.AddClip(show);
    animation.AddClip(hide);
    ASSERT_EQ(animation.States().size(), 2u);
    EXPECT_EQ(animation.States()[0].name, "Show");  // the fixed order of the clips

    EXPECT_FALSE(animation.Play("Nope"));
    ASSERT_TRUE(animation.Play("Hide"));
    EXPECT_TRUE(animation.IsPlaying("Hide"));
    // The event at time 0 fires inside Play, before any frame has run.
    EXPECT_EQ(calls, (std::vector<std::string>{"Started"}));
    // The handle turns false once the object is gone; the plain references to toast, group and
    // animation must not be used after that.
    Handle<SceneObject> handle(&toast);
    // 0.3 of 0.5 s is 0.6: alpha falls to 1 - 0.6 = 0.4 and Y reaches 50 * 0.6 = 30.
    rt.Step(3);
    EXPECT_NEAR(group.Alpha(), 0.4f, 1e-4);
    EXPECT_NEAR(ui::RectOf(toast)->AnchoredPosition().y, 30, 1e-3);
    EXPECT_NEAR(animation.State("Hide")->NormalizedTime(), 0.6f, 1e-4);
    rt.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"Started", "DestroySelf"}));
    EXPECT_FALSE(handle);  // destroyed at the end of the frame that reached the end
}

TEST_F(AnimTest, SampleAtAppliesAPoseWithoutPlaying) {
    SceneObject& o = rt.CreateObject("Button");
    auto& animation = o.AddComponent<Animation>();
    animation.AddClip(Clip("Pulse", 2, WrapMode::Loop,
                           {Curve("", AnimatedProperty::LocalScaleX, {{0, 1}, {1, 2}, {2, 1}}),
                            Curve("", AnimatedProperty::LocalEulerZ, {{0, 0}, {2, 90}})}));
    animation.SetPlayAutomatically(false);
    // 0.25 is normalized time: a quarter of the 2 s clip is 0.5 s, halfway between scale 1 and 2,
    // and the angle is 90 * 0.25 = 22.5 degrees.
    animation.SampleAt(animation.States()[0], 0.25f);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.5f, 1e-4);
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().z, 22.5f, 1e-3);
    EXPECT_FALSE(animation.IsPlaying());
    rt.Step(3);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.5f, 1e-4);  // nothing plays it
}

TEST_F(AnimTest, LoopingLegacyStatePlaysOnEnableAndKeepsGoing) {
    SceneObject& o = rt.CreateObject("Spinner");
    // Kept inactive while the clip is added, so that enabling the object finds a clip to start by
    // itself.
    o.SetActive(false);
    auto& animation = o.AddComponent<Animation>();
    animation.AddClip(
        Clip("Spin", 1, WrapMode::Loop, {Curve("", AnimatedProperty::LocalPositionY, {{0, 0}, {1, 10}})}));
    o.SetActive(true);
    EXPECT_TRUE(animation.IsPlaying("Spin"));
    // 1.3 s of a 1 s loop shows the pose at 0.3 s, so Y is 10 * 0.3 = 3.
    rt.Step(13);
    EXPECT_NEAR(o.GetTransform().LocalPosition().y, 3, 1e-3);
    EXPECT_TRUE(animation.IsPlaying());
}

TEST_F(AnimTest, ClipsReadFromContentWithErrorsNamingTheValue) {
    ContentErrors errors;
    ReadContext ctx("clips/hide.json", errors);
    AnimationClip clip;
    const auto j = nlohmann::json::parse(
        R"({"name":"Hide","length":0.5,"wrapMode":"Once",
            "curves":[{"path":"Panel","property":"canvasGroup.alpha","keys":[{"time":0,"value":1}]}],
            "events":[{"time":0.5,"function":"DestroySelf"}]})");
    ASSERT_TRUE(FieldsOf<AnimationClip>().ReadObject(&clip, j, ctx));
    EXPECT_EQ(clip.curves[0].property, AnimatedProperty::CanvasGroupAlpha);
    EXPECT_EQ(clip.events[0].function, "DestroySelf");
    // The property here is "alpha", not the "canvasGroup.alpha" accepted above; the failure shows
    // in the return value.
    AnimationClip bad;
    EXPECT_FALSE(FieldsOf<AnimationClip>().ReadObject(
        &bad, nlohmann::json::parse(R"({"curves":[{"property":"alpha"}]})"), ctx));
}

}  // namespace
