#include <gtest/gtest.h>

#include <vector>

#include "core/Modules.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "input/InputImageReceiver.h"
#include "input/MInput.h"
#include "tests/core/World.h"

namespace {
using namespace Tarnwick::Common::Modules;
using Input::CInput;
using Input::MInput;

// The authored set-up: a screen-space canvas whose full-screen image is the input area, and an input
// manager that points at it (authored fields are set while its object is inactive, as loading does).
inline MInput& MakeInputArea(engine::Runtime& rt, bool withImage = true) {
    engine::SceneObject& canvas = rt.CreateObject<engine::ui::RectTransform>("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::GraphicRaycaster>();
    engine::SceneObject& area = rt.CreateObject<engine::ui::RectTransform>("InputArea", &canvas);
    auto* rect = area.GetComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto& image = area.AddComponent<engine::ui::Image>();

    engine::SceneObject& owner = rt.CreateObject("Input");
    owner.SetActive(false);
    auto& input = owner.AddComponent<MInput>();
    if (withImage)
        input._inputImage = engine::Handle<engine::ui::Image>(&image);
    input._inputUiRect = engine::Handle<engine::ui::RectTransform>(rect);
    owner.SetActive(true);
    return input;
}

struct InputTest : ::testing::Test {
    InputTest() {
        w.rt.SetScreen(
            engine::ScreenSettings::Make(1920, 1080, 160, engine::ScreenOrientation::LandscapeLeft));
        input = &MakeInputArea(w.rt);
        contract = Modules::All().Resolve<CInput>();
        bag += contract->OnSwipeRight.Subscribe([this] { ++rights; });
        bag += contract->OnSwipeLeft.Subscribe([this] { ++lefts; });
    }
    // A drag from x0 to x1 in steps of `step` pixels, one event per frame.
    void DragX(float x0, float x1, float step) {
        const float dir = x1 > x0 ? 1.f : -1.f;
        for (float x = x0 + dir * step; dir * (x1 - x) >= 0; x += dir * step) {
            input->OnDrag({x, 500}, {dir * step, 0});
            w.rt.Step(1);
        }
    }
    coretest::World w;
    MInput* input = nullptr;
    std::shared_ptr<CInput> contract;
    rx::SubscriptionBag bag;
    int rights = 0, lefts = 0;
};

TEST_F(InputTest, FirstSwipeNeedsThirtyPercentOfTheWidthAndLaterOnesFortyFive) {
    input->OnPointerDown({100, 500});
    // 24 px per frame: fast enough that the no-movement watch never restarts the run.
    DragX(100, 652, 24);
    EXPECT_EQ(rights, 0);
    DragX(652, 676, 24);  // 576 px: 30 % of 1920
    EXPECT_EQ(rights, 1);
    DragX(676, 1516, 24);
    EXPECT_EQ(rights, 1);
    DragX(1516, 1540, 24);  // another 864 px: 45 %
    EXPECT_EQ(rights, 2);
}

TEST_F(InputTest, APointerRestingWithinTheResetDistanceRestartsTheRun) {
    input->OnPointerDown({100, 500});
    DragX(100, 508, 24);            // 408 px of the 576 needed
    for (int i = 0; i < 40; ++i) {  // rests (small moves) for 0.66 s: the run restarts where it is
        input->OnDrag({508.f + static_cast<float>(i % 2), 500}, {i % 2 ? 1.f : -1.f, 0});
        w.rt.Step(1);
    }
    DragX(508, 508 + 240, 24);  // would complete the first run's 576 px
    EXPECT_EQ(rights, 0);
}

TEST_F(InputTest, TurningRestartsTheRunAtTheTurningPoint) {
    input->OnPointerDown({1000, 500});
    DragX(1000, 1400, 50);
    DragX(1400, 1400 - 576, 24);  // back by 30 % from the turning point
    EXPECT_EQ(rights, 0);
    EXPECT_EQ(lefts, 1);
}

TEST_F(InputTest, TapsHalvesAndTimedTaps) {
    int left = 0, right = 0, timed = 0;
    bag += contract->OnLeftTap.Subscribe([&] { ++left; });
    bag += contract->OnRightTap.Subscribe([&] { ++right; });
    bag += contract->OnTimedTap.Subscribe([&] { ++timed; });
    input->OnPointerDown({960, 10});  // exactly half the width: left
    w.rt.Step(15);                    // 0.25 s
    input->OnPointerUp({990, 10});    // 30 px away: timed
    input->OnPointerDown({961, 10});
    w.rt.Step(21);  // 0.35 s
    input->OnPointerUp({961, 10});
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(timed, 1);
}

TEST_F(InputTest, PointerMovementReadsZeroTenMillisecondsAfterTheLastDrag) {
    w.rt.SetFrameDelta(0.004);
    input->OnPointerDown({100, 100});
    input->OnDrag({130, 100}, {30, 0});
    EXPECT_EQ(contract->CurrentPointerMovement.Value(), engine::Vec2(30, 0));
    w.rt.Step(2);  // 8 ms
    EXPECT_EQ(contract->CurrentPointerMovement.Value(), engine::Vec2(30, 0));
    input->OnDrag({140, 100}, {10, 0});  // restarts the 10 ms
    w.rt.Step(2);
    EXPECT_EQ(contract->CurrentPointerMovement.Value(), engine::Vec2(10, 0));
    w.rt.Step(2);
    EXPECT_EQ(contract->CurrentPointerMovement.Value(), engine::Vec2(0, 0));
}

TEST_F(InputTest, HoldCarriesGameTimeAffectedByTheTimeScale) {
    float held = -1;
    bag += contract->OnHoldReleased.Subscribe([&](float s) { held = s; });
    input->OnPointerDown({0, 0});
    EXPECT_TRUE(contract->IsPressed.Value());
    w.rt.Time().SetTimeScale(0.5);
    w.rt.Step(60);
    input->OnPointerUp({0, 0});
    EXPECT_NEAR(held, 0.5f, 1e-4);
    EXPECT_FALSE(contract->IsPressed.Value());
}

TEST(InputScaling, JoystickDistancesScaleWithScreenAreaOncePerEnable) {
    coretest::World small;
    small.rt.SetScreen(
        engine::ScreenSettings::Make(1280, 720, 160, engine::ScreenOrientation::LandscapeLeft));
    auto& input = MakeInputArea(small.rt);
    // 1280 x 720 is 4/9 of the 1920 x 1080 reference area: the authored 150 becomes 66.667.
    for (int enable = 0; enable < 2; ++enable) {
        EXPECT_NEAR(input.ScaledStaticJoystickMaxDistance(), 66.6667f, 1e-3) << enable;
        EXPECT_NEAR(input.ScaledDynamicJoystickMaxDistance(), 66.6667f, 1e-3) << enable;
        EXPECT_EQ(input._sJoystickMaxInputDistanceFromAnchor, 150.f) << "the authored value stays";
        input.SetEnabled(false);
        input.SetEnabled(true);
    }
}

// A burst of more drag events than the look-back ring first holds, within its 0.5 s: no position is taken
// as "0.5 s ago" before its time, so the resting check still compares with where the press began.
TEST_F(InputTest, ABurstOfDragEventsDoesNotApplyALookBackPositionEarly) {
    input->OnPointerDown({100, 500});
    w.rt.Step(40);  // the resting checks run now (0.5 s after the press)
    input->OnDrag({600, 500}, {500, 0});
    for (int i = 1; i < 300; ++i)
        input->OnDrag({600 + 0.2f * static_cast<float>(i), 500}, {0.2f, 0});
    w.rt.Step(1);  // 560 px from the press: not resting, the run goes on
    input->OnDrag({690, 500}, {30, 0});
    EXPECT_EQ(rights, 1) << "590 px from the start of the run: a swipe";
    EXPECT_GT(input->LookBackCapacity(), 256u) << "the ring grew for the burst";
}

// Pointer events injected into the platform reach the recognisers through the UI event system and the
// receiver on the input image.
TEST_F(InputTest, PlatformPointerEventsOnTheImageDriveTheGestures) {
    int taps = 0;
    std::vector<engine::Vec2> drags;
    bag += contract->OnTap.Subscribe([&] { ++taps; });
    bag += contract->OnDrag.Subscribe([&](engine::Vec2 p) { drags.push_back(p); });
    auto pointer = [&](engine::PointerPhase phase, float x) {
        w.rt.InjectPointer({phase, 0, {x, 500}, {}});
        w.rt.Step(1);
    };

    pointer(engine::PointerPhase::Down, 900);
    pointer(engine::PointerPhase::Up, 900);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(contract->IsPressed.Value());

    pointer(engine::PointerPhase::Down, 100);
    for (float x = 124; x <= 700; x += 24)
        pointer(engine::PointerPhase::Move, x);
    EXPECT_EQ(rights, 1);  // 600 px of a 1920 px screen: past the 30 % of the first swipe
    EXPECT_TRUE(contract->IsPressed.Value());
    pointer(engine::PointerPhase::Up, 700);
    EXPECT_EQ(taps, 2);
    ASSERT_FALSE(drags.empty());
    EXPECT_EQ(drags.back(), engine::Vec2(700, 500));
    EXPECT_FALSE(contract->IsPressed.Value());
}

TEST(InputAuthoring, AMissingInputImageIsReportedAndNothingIsPublished) {
    coretest::World w;
    MakeInputArea(w.rt, false);
    EXPECT_EQ(Modules::All().Resolve<CInput>(), nullptr);
    const auto errors = w.Texts(engine::LogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[MInput] _inputImage is missing"), std::string::npos) << errors[0];
    w.rt.InjectPointer({engine::PointerPhase::Down, 0, {10, 10}, {}});
    w.rt.Step(1);  // no receiver, no manager state: nothing happens
}

}  // namespace

namespace {

// Keyboard (and a gamepad, which the window build delivers as the same keys): a move axis and the hold.
TEST_F(InputTest, KeysGiveTheMoveAxisAndTheHoldButNeverPointerGestures) {
    int holds = 0, taps = 0, drags = 0;
    float held = -1;
    bag += contract->OnHoldStarted.Subscribe([&] { ++holds; });
    bag += contract->OnHoldReleased.Subscribe([&](float seconds) { held = seconds; });
    bag += contract->OnTap.Subscribe([&] { ++taps; });
    bag += contract->OnDrag.Subscribe([&](engine::Vec2) { ++drags; });
    const struct {
        std::vector<engine::Key> keys;
        float axis;
    } cases[] = {{{engine::Key::Left}, -1},
                 {{engine::Key::A}, -1},
                 {{engine::Key::Right}, 1},
                 {{engine::Key::D}, 1},
                 {{engine::Key::Left, engine::Key::Right}, 0},
                 {{}, 0}};
    for (const auto& c : cases) {
        for (engine::Key k : c.keys)
            w.rt.InjectKey(k, true);
        w.rt.Step(1);
        EXPECT_FLOAT_EQ(contract->MoveAxis.Value(), c.axis);
        for (engine::Key k : c.keys)
            w.rt.InjectKey(k, false);
        w.rt.Step(1);
        EXPECT_FLOAT_EQ(contract->MoveAxis.Value(), 0);
    }

    w.rt.InjectKey(engine::Key::W, true);
    w.rt.Step(1);
    EXPECT_EQ(holds, 1);
    EXPECT_TRUE(contract->IsPressed.Value());
    input->OnPointerDown({10, 10});  // a finger joins and lets go: the key still holds
    input->OnPointerUp({10, 10});
    EXPECT_TRUE(contract->IsPressed.Value());
    w.rt.Step(30);
    w.rt.InjectKey(engine::Key::W, false);
    w.rt.Step(1);
    EXPECT_FALSE(contract->IsPressed.Value());
    EXPECT_NEAR(held, 31.0 / 60, 0.02) << "the key's own hold time";
    EXPECT_EQ(holds, 2) << "the key's and the finger's";
    EXPECT_EQ(taps, 1) << "only the finger tapped";
    EXPECT_EQ(drags, 0);
}

}  // namespace
