// The pop-up effects (label and window stagger), the self-destroying particle effect, and the safe-area
// fitting against the headless runtime's screen (pixel size, safe area, orientation).
#include <gtest/gtest.h>

#include <cmath>

#include "core/OrvelLog.h"
#include "core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "modules/uifx/DestroyAfterPlay.h"
#include "modules/uifx/LabelPopupFx.h"
#include "modules/uifx/SafeArea.h"
#include "modules/uifx/SafeAreaFitter.h"
#include "modules/uifx/UIWindowPopupFx.h"

namespace {

using namespace engine;
using namespace Tarnwick::Common::Modules::UI;

// The log gate is static and outlives a world, so it is opened after the base world is built and
// closed again before that world is torn down. Tests that follow then start with it closed.
struct UiFxWorld : coretest::World {
    UiFxWorld() { Orvel::Utils::OrvelLog::SetGateOpen(true); }
    ~UiFxWorld() { Orvel::Utils::OrvelLog::SetGateOpen(false); }
};

float ScaleX(const SceneObject& o) {
    // One axis is enough, because the effects under test are checked as uniform scaling.
    return o.GetTransform().LocalScale().x;
}

TEST(LabelPopupFx, PopsInStaysAndPopsOutOnTheDefaultSchedule) {
    UiFxWorld w;
    SceneObject& label = w.rt.CreateObject<ui::RectTransform>("Label");
    label.AddComponent<LabelPopupFx>();
    // The start scale is in place as soon as the component is added, before any frame runs, so the
    // label is not shown at full size first.
    EXPECT_FLOAT_EQ(ScaleX(label), 0.3f);
    // -1 means not seen yet. The loop records the first frame of each change and ends at
    // deactivation, or after 150 frames if that does not come.
    int fullAt = -1, shrinkAt = -1, inactiveAt = -1;
    for (int frame = 1; frame <= 150 && inactiveAt < 0; ++frame) {
        w.rt.Step();
        const float s = ScaleX(label);
        if (fullAt < 0 && s == 1.f)
            fullAt = frame;
        // Waiting for full size first keeps the frames of the growing phase, whose scale also
        // differs from 1, from counting as shrinking.
        if (fullAt > 0 && shrinkAt < 0 && s != 1.f)
            shrinkAt = frame;
        if (!label.ActiveSelf())
            inactiveAt = frame;
    }
    // Each hand-off (tween end -> stay wait -> shrink tween) starts in the next frame, as timers do.
    EXPECT_NEAR(fullAt, 30, 1) << "full size at 0.5 s";
    // Half a second of growth and one second of rest end at frame 90. The tolerance is wider than
    // for the first phase because each hand-off can add a frame.
    EXPECT_NEAR(shrinkAt, 91, 3) << "shrinking from 1.5 s";
    EXPECT_NEAR(inactiveAt, 121, 3) << "deactivated at 2 s";
    EXPECT_FLOAT_EQ(ScaleX(label), 0);

    label.SetActive(true);  // a new enabling starts over
    EXPECT_FLOAT_EQ(ScaleX(label), 0.3f);
    w.rt.Step(30);
    EXPECT_FLOAT_EQ(ScaleX(label), 1);
    label.SetActive(false);  // deactivated mid-stay: nothing comes back to life
    // 120 frames would cover the remaining rest and the shrinking. A scale still at 1 shows that
    // the pending schedule was dropped along with the activation.
    w.rt.Step(120);
    EXPECT_FALSE(label.ActiveSelf());
    EXPECT_FLOAT_EQ(ScaleX(label), 1);
}

// The expected frames hold one entry for each active element, in order, so their number also says
// how many end events to expect.
struct StaggerCase {
    const char* name;
    bool secondActive;
    std::vector<int> settleFrames;
};

class WindowPopupTest : public ::testing::TestWithParam<StaggerCase> {};

TEST_P(WindowPopupTest, ElementsSettleOneAfterAnother) {
    UiFxWorld w;
    SceneObject& window = w.rt.CreateObject<ui::RectTransform>("Window");
    auto& fx = window.AddComponent<UIWindowPopupFx>();
    for (int i = 0; i < 3; ++i) {
        SceneObject& e = w.rt.CreateObject<ui::RectTransform>("E" + std::to_string(i), &window);
        // A final scale other than 1 shows that the effect scales relative to each element's own
        // size and returns to it.
        e.GetTransform().SetLocalScale({2, 2, 2});
        fx.elements.emplace_back(&e);
    }
    // Set before the effect starts, so that the inactive element is skipped and takes no slot in
    // the sequence.
    fx.elements[1]->SetActive(GetParam().secondActive);
    std::vector<int> settled;
    int frame = 0;
    // The counter is captured by reference, so each event stores the frame during which it fired.
    fx.EffectEnded.Add([&] { settled.push_back(frame); });

    fx.StartFx();
    // Elements are at their shrunken scale when the second call comes. If that were taken as the
    // final scale, the first element would start at 0.18 (0.6 x 0.3) and settle at 0.6 instead of
    // 2.
    fx.StartFx();  // the first run completes at once and restores the final scales first
    ASSERT_EQ(settled.size(), GetParam().settleFrames.size()) << "the cancelled run ended each element once";
    // Drops the end events of the cancelled run, so what follows is measured from the second start
    // alone.
    settled.clear();
    EXPECT_FLOAT_EQ(ScaleX(*fx.elements[0]), 0.6f) << "2 x startScale: the elements did not shrink twice";
    for (frame = 1; frame <= 70; ++frame)
        w.rt.Step();
    ASSERT_EQ(settled.size(), GetParam().settleFrames.size());
    for (std::size_t i = 0; i < settled.size(); ++i)
        EXPECT_NEAR(settled[i], GetParam().settleFrames[i], 1) << "element " << i;
    EXPECT_FLOAT_EQ(ScaleX(*fx.elements[2]), 2) << "the final scale is set exactly";
}

// Each element takes 30 frames to settle and starts 12 frames (0.2 s) after the one before it,
// which gives 30, 42 and 54. With the second inactive, the third moves up and settles at 42.
INSTANTIATE_TEST_SUITE_P(Defaults, WindowPopupTest,
                         ::testing::Values(StaggerCase{"ThreeActive", true, {30, 42, 54}},
                                           StaggerCase{"SecondInactive", false, {30, 42}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPopup, CancelFxSettlesEverythingAtOnce) {
    UiFxWorld w;
    SceneObject& window = w.rt.CreateObject<ui::RectTransform>("Window");
    auto& fx = window.AddComponent<UIWindowPopupFx>();
    SceneObject& e = w.rt.CreateObject<ui::RectTransform>("E", &window);
    fx.elements.emplace_back(&e);
    int ended = 0;
    fx.EffectEnded.Add([&] { ++ended; });
    fx.StartFx();
    w.rt.Step(5);
    fx.CancelFx();
    // Cancelling counts as ending: the element jumps to its final scale and the event fires at
    // once.
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(ScaleX(e), 1);
    // 60 frames go well past the normal end, so a tween left running would raise the count to 2.
    w.rt.Step(60);
    EXPECT_EQ(ended, 1);
}

TEST(DestroyAfterPlay, DestroysItsObjectOnceTheParticlesAreGone) {
    UiFxWorld w;
    SceneObject& burst = w.rt.CreateObject("Burst");
    auto& ps = burst.AddComponent<fx::ParticleSystem>();
    fx::ParticleSettings s;
    s.duration = 0.2f;
    s.looping = false;
    s.startLifetime = {0.3f, 0.3f};
    // Emission lasts 0.2 s and particles live for 0.3 s, so the last ones are gone by about frame
    // 30. Frame 20 falls after emission has ended but while particles are alive, and frame 50 is
    // after both.
    s.rateOverTime = 20;
    ps.SetSettings(s);
    ps.Play();
    burst.AddComponent<DestroyAfterPlay>();
    // The handle turns false once its object is destroyed, so it can be tested where a plain
    // reference would dangle.
    Handle<SceneObject> handle(&burst);
    w.rt.Step(20);
    EXPECT_TRUE(handle) << "still emitting or particles alive";
    w.rt.Step(30);
    EXPECT_FALSE(handle);

    SceneObject& plain = w.rt.CreateObject("NoParticles");
    plain.AddComponent<DestroyAfterPlay>();
    Handle<SceneObject> plainHandle(&plain);
    w.rt.Step(10);
    EXPECT_TRUE(plainHandle) << "without a particle system it stays";
}

// --- safe area -------------------------------------------------------------------------------------------

ScreenSettings Phone(int width, int height, Rect safeArea, ScreenOrientation orientation) {
    ScreenSettings s = ScreenSettings::Make(width, height, 420, orientation);
    // The rectangle is x, y, width and height in pixels with y counted from the bottom, so {0, 60,
    // 1080, 2190} reaches up to 2250.
    s.safeArea = safeArea;
    return s;
}

// The expected anchors are fractions of the screen, from 0 at the left or bottom edge to 1 at the
// right or top.
struct SafeAreaCase {
    const char* name;
    ScreenSettings screen;
    Vec2 anchorMin;
    Vec2 anchorMax;
};

class SafeAreaTest : public ::testing::TestWithParam<SafeAreaCase> {};

TEST_P(SafeAreaTest, AnchorsSpanTheSafeArea) {
    UiFxWorld w;
    // The screen has to be set before the component is added, because SafeArea applies its anchors
    // right then and no frame is run here.
    w.rt.SetScreen(GetParam().screen);
    SceneObject& panel = w.rt.CreateObject<ui::RectTransform>("Panel");
    panel.AddComponent<SafeArea>();
    const auto* rect = ui::RectOf(panel);
    EXPECT_NEAR(rect->AnchorMin().x, GetParam().anchorMin.x, 1e-5);
    EXPECT_NEAR(rect->AnchorMin().y, GetParam().anchorMin.y, 1e-5);
    EXPECT_NEAR(rect->AnchorMax().x, GetParam().anchorMax.x, 1e-5);
    EXPECT_NEAR(rect->AnchorMax().y, GetParam().anchorMax.y, 1e-5);
}

// Each anchor is a safe-area edge divided by the screen size. For NotchAndHomeBar the lower edge
// is 60 / 2340 and the upper (60 + 2190) / 2340. For RotatedNotchLeft the area starts at 90 and
// ends at 90 + 2250 = 2340, so the right anchor is 1.
INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaTest,
    ::testing::Values(SafeAreaCase{"FullScreen",
                                   Phone(1080, 1920, {0, 0, 1080, 1920}, ScreenOrientation::Portrait),
                                   {0, 0},
                                   {1, 1}},
                      SafeAreaCase{"NotchedPortrait",
                                   Phone(1080, 2340, {0, 0, 1080, 2250}, ScreenOrientation::Portrait),
                                   {0, 0},
                                   {1, 2250.f / 2340.f}},
                      SafeAreaCase{"NotchAndHomeBar",
                                   Phone(1080, 2340, {0, 60, 1080, 2190}, ScreenOrientation::Portrait),
                                   {0, 60.f / 2340.f},
                                   {1, 2250.f / 2340.f}},
                      SafeAreaCase{"RotatedNotchLeft",
                                   Phone(2340, 1080, {90, 0, 2250, 1080}, ScreenOrientation::LandscapeLeft),
                                   {90.f / 2340.f, 0},
                                   {1, 1}},
                      SafeAreaCase{"RotatedNotchRight",
                                   Phone(2340, 1080, {0, 0, 2250, 1080}, ScreenOrientation::LandscapeRight),
                                   {0, 0},
                                   {2250.f / 2340.f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeArea, AnObjectWithoutAUiRectangleIsReportedAndDestroyed) {
    UiFxWorld w;
    SceneObject& plain = w.rt.CreateObject("PlainNode");
    plain.AddComponent<SafeArea>();
    // The plain node has no rectangle to anchor. The component logs one error with the object's
    // name and takes the whole object down, not just itself.
    Handle<SceneObject> handle(&plain);
    w.rt.Step();
    EXPECT_FALSE(handle);
    const auto errors = w.Texts(LogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("PlainNode"), std::string::npos) << errors[0];
}

TEST(SafeArea, IsAppliedOnceWhileTheFitterFollowsARotation) {
    UiFxWorld w;
    HeadlessRuntime& rt = w.rt;
    rt.SetScreen(Phone(1080, 2340, {0, 0, 1080, 2250}, ScreenOrientation::Portrait));
    SceneObject& once = rt.CreateObject<ui::RectTransform>("Once");
    once.AddComponent<SafeArea>();
    SceneObject& fitted = rt.CreateObject<ui::RectTransform>("Fitted");
    fitted.AddComponent<SafeAreaFitter>();
    rt.Step();
    EXPECT_NEAR(ui::RectOf(fitted)->AnchorMax().y, 2250.f / 2340.f, 1e-5);

    // The new screen arrives while frames run, so two steps are taken and the width is checked
    // before the anchors are judged.
    rt.InjectScreen(Phone(2340, 1080, {90, 0, 2250, 1080}, ScreenOrientation::LandscapeLeft));
    rt.Step(2);
    ASSERT_EQ(rt.Screen().width, 2340);
    EXPECT_NEAR(ui::RectOf(fitted)->AnchorMin().x, 90.f / 2340.f, 1e-5);
    EXPECT_NEAR(ui::RectOf(fitted)->AnchorMax().y, 1, 1e-5);
    EXPECT_NEAR(ui::RectOf(once)->AnchorMax().y, 2250.f / 2340.f, 1e-5) << "SafeArea does not follow";

    // The screen has not changed this time, so a fitter that reacted to screen changes alone would
    // leave these anchors as they are.
    ui::RectOf(fitted)->SetAnchors({0, 0}, {1, 1});  // moved by someone else: fitted again next frame
    rt.Step();
    EXPECT_NEAR(ui::RectOf(fitted)->AnchorMin().x, 90.f / 2340.f, 1e-5);
}

struct FitterCase {
    const char* name;
    SafeAreaFitter::TargetPlatforms platforms;
    bool horizontal;
    bool vertical;
    Vec2 anchorMin;
    Vec2 anchorMax;
};

class SafeAreaFitterTest : public ::testing::TestWithParam<FitterCase> {};

TEST_P(SafeAreaFitterTest, FitsTheChosenAxesOnTheChosenPlatforms) {
    UiFxWorld w;
    // A landscape phone with its cut-out on the left and a home bar at the bottom.
    w.rt.SetScreen(Phone(2340, 1080, {90, 40, 2160, 1040}, ScreenOrientation::LandscapeLeft));
    SceneObject& panel = w.rt.CreateObject<ui::RectTransform>("Panel");
    // Starting anchors that match neither a full nor a fitted rectangle show whether the fitter
    // touched the panel at all.
    ui::RectOf(panel)->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    // The options are set while the panel is inactive, so the fitter is first enabled with them in
    // place.
    panel.SetActive(false);
    auto& fitter = panel.AddComponent<SafeAreaFitter>();
    fitter.platforms = GetParam().platforms;
    fitter.fitHorizontaly = GetParam().horizontal;
    fitter.fitVerticaly = GetParam().vertical;
    panel.SetActive(true);
    w.rt.Step();
    const auto* rect = ui::RectOf(panel);
    EXPECT_NEAR(rect->AnchorMin().x, GetParam().anchorMin.x, 1e-5);
    EXPECT_NEAR(rect->AnchorMin().y, GetParam().anchorMin.y, 1e-5);
    EXPECT_NEAR(rect->AnchorMax().x, GetParam().anchorMax.x, 1e-5);
    EXPECT_NEAR(rect->AnchorMax().y, GetParam().anchorMax.y, 1e-5);
}

// These come from the screen in the test above: the right edge is 90 + 2160 = 2250 of 2340, and
// the top is 40 + 1040 = 1080, the full height, so it is written as 1.
constexpr float kL = 90.f / 2340.f, kR = 2250.f / 2340.f, kB = 40.f / 1080.f;
using TP = SafeAreaFitter::TargetPlatforms;
// An axis that is switched off is stretched to 0 and 1 and does not keep its old anchors, as the
// two single-axis cases show. A platform that does not match leaves both axes at 0.25 and 0.75.
// The headless runtime is treated as Android.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeAreaFitterTest,
    ::testing::Values(FitterCase{"Both", TP::All, true, true, {kL, kB}, {kR, 1}},
                      FitterCase{"Android", TP::Android, true, true, {kL, kB}, {kR, 1}},
                      FitterCase{"HorizontalOnly", TP::All, true, false, {kL, 0}, {kR, 1}},
                      FitterCase{"VerticalOnly", TP::All, false, true, {0, kB}, {1, 1}},
                      FitterCase{"IOSDoesNothing", TP::IOS, true, true, {0.25f, 0.25f}, {0.75f, 0.75f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeAreaFitter, OnlyOneFitterPerObject) {
    UiFxWorld w;
    SceneObject& panel = w.rt.CreateObject<ui::RectTransform>("Panel");
    panel.AddComponent<SafeAreaFitter>();
    panel.AddComponent<SafeAreaFitter>();
    // The duplicate is gone after one frame, leaving one fitter and one logged error.
    w.rt.Step();
    EXPECT_EQ(panel.GetComponents<SafeAreaFitter>().size(), 1u);
    EXPECT_EQ(w.Texts(LogKind::Error).size(), 1u);
}

}  // namespace
