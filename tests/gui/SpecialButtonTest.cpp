// The special button: long press, locks, the before-click notice and the scale bounce, driven through the
// UI event system with pointer events at the button's centre.
#include "engine/services/DeviceServices.h"
#include "gui/tutorial/SpecialButton.h"
#include "tests/gui/GuiFixture.h"

namespace guitest {
namespace {

using Orvel::UI::Tutorial::SpecialButton;

class SpecialButtonTest : public GuiFixture {
protected:
    SpecialButton* button = nullptr;
    // The order list records both kinds of notice in one sequence, because the separate counters
    // cannot show which came first.
    int clicks = 0, longPresses = 0, beforeClicks = 0;
    std::vector<std::string> order;
    rx::Disposable clickSubscription, longSubscription;
    const Vec2 centre{540, 960};  // the button sits in the middle of the 1080 x 1920 screen

    void SetUp() override {
        GuiFixture::SetUp();
        auto& quality = DeviceServices::Of(rt).Quality();
        quality.SetLevelNames({"Low", "Medium", "High", "Ultra"});
        // Level 2 is "High" in this list, so the bounce is on by default. The lowest-quality test
        // sets level 0 before Build, so its button is created under that level.
        quality.SetLevel(2);
    }
    void Build(bool longPress, Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = rt.CreateObject<ui::RectTransform>("Special", &staticCanvas->GetObject());
        // The object stays inactive while it is set up, so the button first becomes active with
        // its final size, pivot and HandlesLongPress value.
        o.SetActive(false);
        auto* rect = ui::RectOf(o);
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({400, 200});
        rect->SetPivot(pivot);
        o.AddComponent<ui::Image>();
        button = &o.AddComponent<SpecialButton>();
        button->HandlesLongPress = longPress;
        o.SetActive(true);
        rt.Step();  // the first frame (Start)
        clickSubscription = button->OnClick().Subscribe([this](rx::Unit) {
            ++clicks;
            order.push_back("click");
        });
        longSubscription = button->OnLongPress().Subscribe([this](rx::Unit) { ++longPresses; });
        button->AddBeforeClickListner([this] {
            ++beforeClicks;
            order.push_back("before");
        });
    }
    void Pointer(PointerPhase phase, Vec2 at) { rt.InjectPointer({phase, 0, at, {}}); }
    void Tap(double holdSeconds) {
        Pointer(PointerPhase::Down, centre);
        // Time is turned into frames at 60 per second, and adding 0.5 rounds to the nearest frame
        // instead of cutting off. Tap(0.2) holds for 12 frames and Tap(1.5) for 90.
        rt.Step(static_cast<int>(holdSeconds * 60 + 0.5));
        Pointer(PointerPhase::Up, centre);
        // The extra frame lets the event system handle the release before the test reads its
        // counters.
        rt.Step();
    }
    Vec3 Scale() const { return button->GetTransform().LocalScale(); }
};

TEST_F(SpecialButtonTest, AShortTapClicksAfterTheBeforeClickNotice) {
    Build(true);
    Tap(0.2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(longPresses, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "click"}));
}

TEST_F(SpecialButtonTest, HoldingFiresTheLongPressOnceAndSwallowsTheClick) {
    Build(true);
    Pointer(PointerPhase::Down, centre);
    // 55 frames are about 0.92 s, just under the timeout, and the next 10 bring the hold to about
    // 1.08 s.
    rt.Step(55);
    EXPECT_EQ(longPresses, 0);
    rt.Step(10);  // past the 1 s timeout
    EXPECT_EQ(longPresses, 1);
    // Two more seconds would be enough for two further long presses if the timer started again
    // during the same hold.
    rt.Step(120);
    EXPECT_EQ(longPresses, 1) << "a long press fires once per press";
    Pointer(PointerPhase::Up, centre);
    rt.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(beforeClicks, 0);
    Tap(0.1);
    EXPECT_EQ(clicks, 1) << "the next press clicks again";
}

TEST_F(SpecialButtonTest, LeavingTheButtonCancelsTheLongPress) {
    Build(true);
    Pointer(PointerPhase::Down, centre);
    rt.Step(30);
    // The button covers x from 340 to 740 and y from 860 to 1060, so (40, 40) is well outside it.
    // The pointer leaves after 0.5 s, and the 90 frames that follow carry the hold past the 1 s
    // timeout.
    Pointer(PointerPhase::Move, {40, 40});
    rt.Step(90);
    EXPECT_EQ(longPresses, 0);
    Pointer(PointerPhase::Up, {40, 40});
    rt.Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(SpecialButtonTest, WithoutLongPressHandlingAHoldStillClicks) {
    Build(false);
    Tap(1.5);
    EXPECT_EQ(longPresses, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpecialButtonTest, LocksFromSeveralOwnersAreCountedByOwner) {
    Build(false);
    // Only the addresses of these two variables matter: they serve as the owners' identities, and
    // the values are not used.
    int systemA = 0, systemB = 0;
    button->Lock(true, &systemA);
    button->Lock(true, &systemA);
    button->Lock(true, &systemB);
    EXPECT_FALSE(button->Enabled());
    Tap(0.1);
    EXPECT_EQ(clicks, 0) << "a locked button takes no input";
    button->Lock(false, &systemA);
    EXPECT_FALSE(button->Enabled()) << "the second owner still holds its lock";
    button->Lock(false, &systemB);
    EXPECT_TRUE(button->Enabled()) << "locking twice with one owner needs one unlock";
    // An unlock from an owner that holds no lock changes nothing, and the tap below confirms that
    // input still works.
    button->Lock(false, &systemB);
    EXPECT_TRUE(button->Enabled());
    Tap(0.1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpecialButtonTest, PressAndReleaseBounceTheScale) {
    Build(false);
    Pointer(PointerPhase::Down, centre);
    rt.Step(6);
    EXPECT_NEAR(Scale().x, 0.95f, 1e-4);
    EXPECT_TRUE(button->IsPointerPressed());
    Pointer(PointerPhase::Up, centre);
    // Three frames after the release catch the scale while it is above 1, and ten more let it
    // settle.
    rt.Step(3);
    EXPECT_GT(Scale().x, 1.0f) << "it overshoots on release";
    rt.Step(10);
    EXPECT_NEAR(Scale().x, 1.0f, 1e-4);
    EXPECT_FALSE(button->IsPointerPressed());
}

TEST_F(SpecialButtonTest, AtTheLowestQualityItClicksWithoutBouncing) {
    DeviceServices::Of(rt).Quality().SetLevel(0);
    Build(false);
    EXPECT_FALSE(button->EnableAnimation);
    Pointer(PointerPhase::Down, centre);
    rt.Step(6);
    EXPECT_EQ(Scale().x, 1.0f);
    Pointer(PointerPhase::Up, centre);
    rt.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpecialButtonTest, ABounceAroundAnotherPivotMovesTheButton) {
    Build(false, {0.5f, 0.5f});
    // The rect's own pivot stays in the centre, so the button has to move while it scales to make
    // the left edge look fixed.
    button->AnimationPivot = {0, 0.5f};  // keep the left edge in place
    const float left = ui::RectOf(button->GetObject())->WorldRect().x;
    const Vec2 start = ui::RectOf(button->GetObject())->AnchoredPosition();
    Pointer(PointerPhase::Down, centre);
    rt.Step(6);
    const auto* rect = ui::RectOf(button->GetObject());
    // At scale 0.95 the 400-wide button loses 20 units, 10 on each side of its centre. Moving it
    // left by 0.05 * 400 * 0.5 = 10 puts the left edge back where it was.
    EXPECT_NEAR(rect->AnchoredPosition().x, start.x - 0.05f * 400 * 0.5f, 1e-3) << "shifted toward the pivot";
    EXPECT_NEAR(rect->WorldRect().x, left, 0.5f) << "the left edge stayed put";
}

TEST_F(SpecialButtonTest, DisablingMidPressRestoresTheRestingScale) {
    Build(false);
    Pointer(PointerPhase::Down, centre);
    rt.Step(6);
    button->SetEnabled(false);
    // No frame runs between disabling and this check, so the reset has to happen within SetEnabled
    // itself.
    EXPECT_EQ(Scale().x, 1.0f);
    EXPECT_FALSE(button->IsPointerPressed());
}

TEST_F(SpecialButtonTest, ANonInteractableButtonNeitherAnimatesNorNotices) {
    Build(true);
    button->SetInteractable(false);
    // The 1.5 s hold passes the long-press timeout, so one tap covers the click, the notice and
    // the long press.
    Tap(1.5);
    EXPECT_EQ(Scale().x, 1.0f);
    EXPECT_EQ(longPresses, 0);
    EXPECT_EQ(beforeClicks, 0);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace guitest
