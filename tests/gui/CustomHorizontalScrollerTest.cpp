// The wheel control: its value wraps round, the magnet pulls the shorter way, a short slow swipe asks for
// the next card and switches the magnet on, a tap is a click, and a spin slows down by itself.
#include <vector>

#include "gui/carousel/CustomHorizontalScroller.h"
#include "tests/gui/CarouselFixture.h"

namespace guitest {
namespace {

TEST(CustomHorizontalScrollerMaths, TheValueWrapsAndTheMagnetPullsTheShorterWay) {
    struct Case {
        float value, target, pull;
    };
    // The result is the signed way on a circle of length 1: from 0.9 to 0 it is 0.1 upward, not
    // 0.9 downward. At exactly half a turn both ways are equally long, and the downward one is
    // expected.
    for (const Case c :
         {Case{0.9f, 0.0f, 0.1f}, Case{0.1f, 0.9f, -0.2f}, Case{0.2f, 0.4f, 0.2f}, Case{0.0f, 0.5f, -0.5f}})
        EXPECT_NEAR(CustomHorizontalScroller::ShortestPull(c.value, c.target), c.pull, 1e-5f) << c.value;
    EXPECT_NEAR(CustomHorizontalScroller::Wrap(0.95f + 0.1f), 0.05f, 1e-5f);
    EXPECT_NEAR(CustomHorizontalScroller::Wrap(-0.25f), 0.75f, 1e-5f);
    // 1 and 0 are the same point on the circle, and 0 is the value that stands for it.
    EXPECT_EQ(CustomHorizontalScroller::Wrap(1.0f), 0.0f);
}

class WheelTest : public CarouselFixture {
protected:
    CustomHorizontalScroller* wheel = nullptr;
    std::vector<float> flicks;
    std::vector<Vec3> clicks;
    rx::Disposable flickSub, clickSub;

    void SetUp() override {
        CarouselFixture::SetUp();
        SceneObject& o = rt.CreateObject<RectTransform>("Wheel", canvas);
        // Covers x 140 to 940, so the drags below, up to 240 pixels from the centre, stay on the
        // wheel.
        RectOf(o)->SetSizeDelta({800, 300});
        o.AddComponent<Image>();
        wheel = &o.AddComponent<CustomHorizontalScroller>();
        wheel->_highVelocityThreshold = 1;
        wheel->_inertia = 0.5f;
        wheel->_decelerationRate = 4;
        flickSub = wheel->ScrollToNext().Subscribe([this](float d) { flicks.push_back(d); });
        clickSub = wheel->Click().Subscribe([this](Vec3 p) { clicks.push_back(p); });
        rt.Step();
    }
};

TEST_F(WheelTest, TheMagnetPullsAValueUpwardThroughOne) {
    wheel->_highVelocityThreshold = 10;
    wheel->NormalizedValue = 0.9f;
    wheel->SetMagnetPosition(0.0f);
    // Five frames are few enough that the value has not passed 1 yet. Once past it, it would wrap
    // to a small number and the comparison would fail.
    rt.Step(5);
    EXPECT_GT(wheel->NormalizedValue, 0.9f) << "pulled upward, the shorter way";
    rt.Step(240);
    // At rest the value may be just below 1 or just above 0, so the distance to the magnet is
    // measured round the circle.
    EXPECT_NEAR(CustomHorizontalScroller::ShortestPull(wheel->NormalizedValue, 0), 0, 0.01f)
        << "settled on the magnet through 1.0 (value " << wheel->NormalizedValue << ")";
}

TEST_F(WheelTest, AShortSlowSwipeAsksForTheNextCardAndSwitchesTheMagnetOn) {
    struct Case {
        float dx;
        float direction;
    };
    for (const Case c : {Case{6, -1}, Case{-6, 1}}) {
        // Both passes share this list; without the clearing the second would find two entries.
        flicks.clear();
        Drag(kViewCentre, {kViewCentre + Vec2{2 * c.dx, 0}, kViewCentre + Vec2{3 * c.dx, 0}});
        ASSERT_EQ(flicks.size(), 1u) << c.dx;
        EXPECT_EQ(flicks[0], c.direction) << "a drag to the right turns the wheel back";
        EXPECT_TRUE(wheel->MagnetOn());
        EXPECT_TRUE(clicks.empty()) << "a drag is no click";
        rt.Step(30);
    }
}

TEST_F(WheelTest, ATapIsAClickAndALongPressIsNot) {
    rt.InjectPointer({PointerPhase::Down, 0, kViewCentre, {}});
    rt.Step();
    // Three pixels of travel still make a click, and it is reported where the pointer was
    // released, not where it went down.
    rt.InjectPointer({PointerPhase::Up, 0, kViewCentre + Vec2{3, 0}, {}});
    rt.Step();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].x, kViewCentre.x + 3);
    rt.InjectPointer({PointerPhase::Down, 0, kViewCentre, {}});
    // 40 frames are about 0.67 seconds. The pointer does not move, so the time alone rules out the
    // click.
    rt.Step(40);
    rt.InjectPointer({PointerPhase::Up, 0, kViewCentre, {}});
    rt.Step();
    EXPECT_EQ(clicks.size(), 1u) << "held longer than the click time";
}

TEST_F(WheelTest, ASpinSlowsDownByItselfWithoutTheMagnet) {
    wheel->_smallScrollTime = 0;  // no release asks for the next card
    rt.InjectPointer({PointerPhase::Down, 0, kViewCentre, {}});
    rt.Step();
    for (int i = 1; i <= 4; ++i) {
        rt.InjectPointer({PointerPhase::Move, 0, kViewCentre + Vec2{-60.f * static_cast<float>(i), 0}, {}});
        rt.Step();
    }
    EXPECT_GT(wheel->Velocity(), 0) << "dragging left turns the wheel forward";
    rt.InjectPointer({PointerPhase::Up, 0, kViewCentre + Vec2{-240, 0}, {}});
    rt.Step();
    EXPECT_TRUE(flicks.empty());
    EXPECT_FALSE(wheel->MagnetOn());
    // Taken after the release, so that only the wheel's own slowing lies between the two readings.
    const float v0 = wheel->Velocity(), before = wheel->NormalizedValue;
    ASSERT_GT(v0, 0);
    rt.Step(30);
    EXPECT_LT(wheel->Velocity(), v0 * 0.5f) << "half a second of its inertia";
    EXPECT_GT(wheel->Velocity(), 0);
    // The value wraps at 1, so a forward turn can end on a smaller number; the check can only ask
    // for a difference.
    EXPECT_NE(wheel->NormalizedValue, before);
}

}  // namespace
}  // namespace guitest
