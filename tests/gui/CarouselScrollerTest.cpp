// The carousel scroller: the rubber band and elastic return at the edges, inertia that decays and stops,
// the wheel, locking, and the item swap that keeps the content where the eye sees it.
#include <cmath>

#include "tests/gui/CarouselFixture.h"

namespace guitest {
namespace {

TEST(CarouselRubberBand, OverStretchShowsLessTheFurtherItGoes) {
    struct Case {
        float over, view, shown;
    };
    // The sign of the pull is kept, and a view of size 0 gives 0 instead of a division by zero.
    // 100 in 500 gives (1 - 1 / 1.11) * 500 = 49.55; five times the pull shows only about 3.6
    // times as much.
    for (const Case c : {Case{100, 500, 49.55f}, Case{-100, 500, -49.55f}, Case{0, 500, 0},
                         Case{500, 500, 177.42f}, Case{100, 0, 0}})
        EXPECT_NEAR(CarouselScroller::RubberDelta(c.over, c.view), c.shown, 0.01f)
            << c.over << " in " << c.view;
}

class CarouselScrollerTest : public CarouselFixture {
protected:
    CarouselHorizontalScroller* scroller = nullptr;
    std::shared_ptr<BoxFactory> factory;
    std::unique_ptr<Carousel<int>> carousel;

    // A horizontal list of `count` items 200 wide (padding 50 on both sides) in the 500-wide view.
    void MakeList(int count, bool looped = false, MovementType movement = MovementType::Elastic) {
        scroller = &MakeScroller<CarouselHorizontalScroller>(false, looped, RectOffset{50, 50, 0, 0});
        scroller->SetMovement(movement);
        factory = std::make_shared<BoxFactory>(rt, Vec2{200, 100});
        carousel = std::make_unique<Carousel<int>>(*scroller, factory);
        // With more than three elements a plain list gets four items, which make the content 900
        // wide with the padding. Its x can then run from 0 to -400 without a swap being counted.
        carousel->Init(Range(count));
        rt.Step(2);  // the set-up frame and the skipped first late update
    }
    float X() const { return content->AnchoredPosition().x; }
};

TEST_F(CarouselScrollerTest, ADragPastTheEdgeStretchesLikeRubberAndSpringsBackWhenReleased) {
    // Three items and the padding make 700, so the content can rest from x 0 to -200, and a pull
    // to the right at 0 is over-stretch from its first unit.
    MakeList(3);
    ASSERT_EQ(X(), 0);
    // The pointer stays down at the end, because after a release the spring would pull the content
    // back before it is measured. The 300 units show as about 124.
    Drag(kViewCentre, {kViewCentre + Vec2{20, 0}, kViewCentre + Vec2{300, 0}}, false);
    EXPECT_TRUE(scroller->Dragging());
    // 300 units past the left edge of a 500-unit view show as (1 - 1 / (300 * 0.55 / 500 + 1)) * 500.
    EXPECT_NEAR(X(), CarouselScroller::RubberDelta(300, 500), 0.01f);
    scroller->Locked = true;
    rt.InjectPointer({PointerPhase::Move, 0, kViewCentre + Vec2{400, 0}, {}});
    rt.Step();
    EXPECT_NEAR(X(), CarouselScroller::RubberDelta(300, 500), 1.f) << "a locked scroller ignores the drag";
    rt.InjectPointer({PointerPhase::Up, 0, kViewCentre + Vec2{400, 0}, {}});
    rt.Step();
    EXPECT_FALSE(scroller->Dragging()) << "a drag that began before locking still ends";
    scroller->Locked = false;
    const float released = X();
    rt.Step(6);  // 0.1 s, the elasticity
    EXPECT_LT(X(), released * 0.6f) << "the spring pulls the content back over about the elasticity";
    rt.Step(54);
    EXPECT_NEAR(X(), 0, 0.5f) << "after a second the content sits at its edge again";
}

TEST_F(CarouselScrollerTest, AFlingDecaysByTheDecelerationRatePerSecondAndStopsBelowOneUnit) {
    // Clamped movement has no spring, so the deceleration alone acts on the speed. Twelve elements
    // leave enough room: the fling covers about 500 units in all, while the list allows 2000.
    MakeList(12, false, MovementType::Clamped);
    scroller->SetContentAnchoredPosition({-100, 0});
    rt.Step();
    scroller->SetVelocity({-1000, 0});
    rt.Step(60);
    EXPECT_NEAR(scroller->Velocity().x, -135, 3) << "0.135 of the speed is left after one second";
    // At this rate the speed needs about 3.5 seconds to fall from 1000 to below 1; 60 and 180
    // frames make 4 seconds.
    rt.Step(180);
    EXPECT_EQ(scroller->Velocity().x, 0) << "below 1 unit per second the content stops";
    const float stopped = X();
    rt.Step(5);
    EXPECT_EQ(X(), stopped);
}

TEST_F(CarouselScrollerTest, AHorizontalWheelScrollsByItsLargerComponent) {
    MakeList(6);
    // Starting at -100 leaves room on both sides, so no edge changes the result.
    scroller->SetContentAnchoredPosition({-100, 0});
    rt.InjectPointer({PointerPhase::Scroll, 0, kViewCentre, {1, -3}});
    rt.Step();
    EXPECT_NEAR(X(), -103, 0.01f) << "components (1, -3) scroll x by -3 x sensitivity";
}

TEST_F(CarouselScrollerTest, AForwardSwapMovesTheFirstItemToTheEndAndTheContentBackByItsSize) {
    MakeList(10);
    ASSERT_EQ(Shown(*carousel), (std::vector<int>{0, 1, 2, 3}))
        << "three fill the view, one more as a buffer";
    // The view's right edge passes the content's inner edge (right padding 50) without leaving the content.
    scroller->SetContentAnchoredPosition({-360, 0});
    // At x -360 the view's right edge stands at 860 in the content, past the inner edge at 900 -
    // 50 = 850. Element 2 starts at 450, which is 90 into the view; after the swap it starts at
    // 250 with x at -160, again 90 into the view.
    const float before = ScreenLeftOf(*carousel, 2);
    rt.Step();
    EXPECT_EQ(Shown(*carousel), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(SiblingOrder(*carousel), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NEAR(X(), -160, 0.01f) << "moved back by the item's size";
    EXPECT_NEAR(ScreenLeftOf(*carousel, 2), before, 0.01f) << "what the view shows did not move";
    // And back: the left edge passes the inner left edge.
    scroller->SetContentAnchoredPosition({-20, 0});
    // The view's left edge is now 20 into the content, short of the inner edge at 50, so a swap
    // back is due: -20 - 200 = -220. The right edge then stands at 720, before 850, so no forward
    // swap follows in turn.
    const float back = ScreenLeftOf(*carousel, 2);
    rt.Step();
    EXPECT_EQ(Shown(*carousel), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(X(), -220, 0.01f);
    EXPECT_NEAR(ScreenLeftOf(*carousel, 2), back, 0.01f);
}

TEST_F(CarouselScrollerTest, ADragAcrossManyItemsSwapsWithoutJumping) {
    // The pointer travels from x 780 to 300 and so stays inside the view. These 480 units exceed
    // the 350 after which the first item is swapped.
    MakeList(30, false, MovementType::Clamped);
    // Drag leftwards in small steps: the content follows the pointer one for one through every swap.
    rt.InjectPointer({PointerPhase::Down, 0, kViewCentre + Vec2{240, 0}, {}});
    rt.Step();
    float lastLeftOf5 = std::nanf("");
    for (int step = 1; step <= 40; ++step) {
        rt.InjectPointer(
            {PointerPhase::Move, 0, kViewCentre + Vec2{240.f - 12.f * static_cast<float>(step), 0}, {}});
        rt.Step();
        const float left = ScreenLeftOf(*carousel, 5);
        if (!std::isnan(left) && !std::isnan(lastLeftOf5)) {
            EXPECT_NEAR(left - lastLeftOf5, -12, 0.01f) << "step " << step;
        }
        lastLeftOf5 = left;
    }
    rt.InjectPointer({PointerPhase::Up, 0, kViewCentre + Vec2{-240, 0}, {}});
    rt.Step();
    // An empty optional counts as index 0 and so fails the check as well.
    EXPECT_GT(carousel->GetFirstIndex().value_or(0), 0) << "items were recycled";
}

TEST_F(CarouselScrollerTest, SwapEndsAndTheirNotifications) {
    // Four elements and four items: neither direction has anything to bring in. An attempt is
    // reported through swapUpdate even when it swaps nothing, whereas swapEnd stays silent at the
    // start of the list and reports the forward end.
    MakeList(4);
    int updates = 0, ends = 0;
    carousel->swapUpdate = [&] { ++updates; };
    carousel->swapEnd = [&] { ++ends; };
    EXPECT_FALSE(carousel->SwapBackward()) << "at the start of a plain list";
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(carousel->SwapForward()) << "every element has an item: the end is reached";
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(ends, 1);
}

TEST_F(CarouselScrollerTest, AnEndlessListWrapsAroundBothWays) {
    MakeList(5, true);
    // An endless list also places an item before element 0. That is the last element, 4, so there
    // is content on the left from the start.
    EXPECT_EQ(Shown(*carousel), (std::vector<int>{4, 0, 1, 2})) << "element 0 grows on both sides";
    EXPECT_EQ(SiblingOrder(*carousel), (std::vector<int>{4, 0, 1, 2}));
    for (const auto& expected : {std::vector<int>{0, 1, 2, 3}, {1, 2, 3, 4}, {2, 3, 4, 0}, {3, 4, 0, 1}}) {
        const auto size = carousel->SwapForward();
        // Asserted and not just expected, since the next line reads the size out of the optional.
        ASSERT_TRUE(size);
        EXPECT_EQ(size->x, 200);
        EXPECT_EQ(Shown(*carousel), expected);
    }
    // The forward swaps ended on a window that starts with 3. Five swaps back are one full round
    // of the five elements, so the window ends there again.
    for (const auto& expected :
         {std::vector<int>{2, 3, 4, 0}, {1, 2, 3, 4}, {0, 1, 2, 3}, {4, 0, 1, 2}, {3, 4, 0, 1}}) {
        ASSERT_TRUE(carousel->SwapBackward());
        EXPECT_EQ(Shown(*carousel), expected);
    }
    EXPECT_EQ(SiblingOrder(*carousel), (std::vector<int>{3, 4, 0, 1}));
    // Flung for seconds, the endless row never runs out of content.
    scroller->SetVelocity({-4000, 0});
    // At the default decay, a speed of 4000 carries about 2000 units in these 3 seconds. That is
    // ten items of 200, or two rounds of the five elements.
    rt.Step(180);
    EXPECT_EQ(carousel->Items().size(), 4u);
    EXPECT_EQ(factory->created, 4) << "swaps recycle the items, they never make new ones";
    EXPECT_LT(std::fabs(X()), 400.f) << "the content stays around the view while the items circulate";
}

TEST(CarouselIndex, WrapsNegativeAndLargeIndices) {
    struct Case {
        int i, count, expected;
    };
    // In C++ -6 % 5 is -1, so a negative remainder needs the count added: -1 + 5 = 4. An exact
    // multiple such as -5 has to give 0 and not 5, and a count of 0 gives 0 because a remainder by
    // 0 is undefined.
    for (const Case c :
         {Case{-1, 5, 4}, Case{7, 5, 2}, Case{0, 5, 0}, Case{-5, 5, 0}, Case{-6, 5, 4}, Case{3, 0, 0}})
        EXPECT_EQ(WrapIndex(c.i, c.count), c.expected) << c.i << " of " << c.count;
}

TEST_F(CarouselScrollerTest, APlainListFillsOnlyWhatItHasAndBackFillsFromALateIndex) {
    MakeList(3);
    EXPECT_EQ(Shown(*carousel), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(carousel->SpareCount(), 0u);
    carousel->Clear();
    rt.Step();
    // Starting at element 9 of 10, only one element can be placed going forward; 8, 7 and 6 then
    // go before it until the usual four items stand. The sibling order has to follow the list, not
    // the order of placing.
    carousel->Init(Range(10), false, {}, 9);
    EXPECT_EQ(Shown(*carousel), (std::vector<int>{6, 7, 8, 9})) << "the end came first: filled backward";
    EXPECT_EQ(SiblingOrder(*carousel), (std::vector<int>{6, 7, 8, 9}));
}

TEST_F(CarouselScrollerTest, ScrollToAFarElementRebuildsTheItemsAroundIt) {
    MakeList(20);
    bool called = false;
    // Element 12 is far from the first window, 0 to 3. The rectangle and the new first index are
    // there on return, while the callback is looked at only after two frames.
    RectTransform* rect = carousel->ScrollTo(12, [&] { called = true; });
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(carousel->GetFirstIndex(), 12);
    rt.Step(2);
    EXPECT_TRUE(called);
    EXPECT_EQ(carousel->ScrollTo(99), nullptr) << "not in the list";
}

TEST_F(CarouselScrollerTest, ReplacingDataReinitialisesTheItemShowingIt) {
    MakeList(6);
    // The element is found by its value; here the value 2 also sits at index 2.
    carousel->ReplaceData(2, 42);
    EXPECT_EQ(carousel->Data()[2], 42);
    EXPECT_EQ(Shown(*carousel), (std::vector<int>{0, 1, 42, 3}));
    carousel->ReplaceData(77, 5);
    EXPECT_EQ(Shown(*carousel), (std::vector<int>{0, 1, 42, 3})) << "an unknown element changes nothing";
    scroller->SetContentAnchoredPosition({-80, 0});
    carousel->ResetScroller();
    EXPECT_EQ(X(), 0);
}

TEST_F(CarouselScrollerTest, SavedPositionAndNormalizedPosition) {
    MakeList(8);
    // The content is 900 wide in a 500-wide view, so normalized 0 to 1 spans x 0 to -400. No frame
    // runs before the drag, so no swap shifts x between saving and restoring.
    scroller->SetContentAnchoredPosition({-250, 0});
    scroller->SavePosition(true);
    scroller->SetHorizontalNormalizedPosition(0);
    EXPECT_NEAR(X(), 0, 0.01f);
    scroller->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(scroller->HorizontalNormalizedPosition(), 1, 0.001f);
    scroller->RestorePosition(false);
    EXPECT_NEAR(X(), -250, 0.01f);
    Drag(kViewCentre, {kViewCentre + Vec2{-20, 0}, kViewCentre + Vec2{-40, 0}});
    EXPECT_FALSE(scroller->HasSavedPosition()) << "the drag forgot it";
}

TEST_F(CarouselScrollerTest, AContentShorterThanTheViewNeverSwapsAndReadsZeroOrOne) {
    // One item and the padding make 300 in a 500-wide view. That leaves no scroll distance to
    // measure a normalized position against, so either end is accepted.
    MakeList(1);
    int updates = 0;
    carousel->swapUpdate = [&] { ++updates; };
    scroller->SetContentAnchoredPosition({30, 0});
    rt.Step(30);
    EXPECT_EQ(updates, 0);
    const float n = scroller->HorizontalNormalizedPosition();
    EXPECT_TRUE(n == 0 || n == 1) << n;
}

// --- paging -------------------------------------------------------------------------------------------------

class CarouselPagerTest : public CarouselFixture {
protected:
    CarouselHorizontalScroller* scroller = nullptr;
    std::unique_ptr<Carousel<int>> pages;

    void SetUp() override {
        // Has to come first, as MakeScroller hangs the view under the canvas made here.
        CarouselFixture::SetUp();
        scroller = &MakeScroller<CarouselHorizontalScroller>();
        scroller->_snapToItems = true;
        // Pages as wide as the view with a gap of 20 lie 520 apart, which puts the half-way mark
        // between two pages at 260.
        content->GetObject().GetComponent<HorizontalLayoutGroup>()->SetSpacing(20);
        pages = std::make_unique<Carousel<int>>(*scroller, std::make_shared<BoxFactory>(rt, Vec2{500, 300}));
        pages->Init(Range(6));
        rt.Step(2);
    }
};

TEST_F(CarouselPagerTest, AFlickTurnsOnePageAndASlowDragSettlesOnTheNearest) {
    struct Case {
        float move;  // pixels per frame over four frames
        int page;
    };
    // A quick short flick left turns to the next page; a slow short drag settles back; a long flick past
    // half a page settles on the page it brought in; a flick right turns back.
    for (const Case c : {Case{-30, 1}, Case{-3, 1}, Case{-70, 2}, Case{30, 1}}) {
        // The cases build on each other, starting on pages 0, 1, 1 and 2. The moves add up to 120,
        // 12, 280 and 120 pixels. Only 280 is past the half-way mark, so the quick 120 turns a
        // page by its speed and not by its distance.
        std::initializer_list<Vec2> steps = {kViewCentre + Vec2{c.move, 0}, kViewCentre + Vec2{2 * c.move, 0},
                                             kViewCentre + Vec2{3 * c.move, 0},
                                             kViewCentre + Vec2{4 * c.move, 0}};
        Drag(kViewCentre, steps);
        rt.Step(60);
        EXPECT_EQ(pages->CenteredIndex(), c.page) << "move " << c.move;
        EXPECT_FALSE(scroller->Snapping());
        // The page sits exactly in the view.
        EXPECT_NEAR(ScreenLeftOf(*pages, c.page), 290, 0.5f) << "move " << c.move;
    }
}

}  // namespace
}  // namespace guitest

namespace guitest {
namespace {

class CarouselScrollbarTest : public CarouselFixture {};

TEST_F(CarouselScrollbarTest, TheFirstLateUpdateDoesNothingAndLaterMovesAreAnnounced) {
    auto& scroller = MakeScroller<CarouselHorizontalScroller>();
    // Unrestricted movement keeps the edges from moving the content, so what is announced comes
    // from the moves made here.
    scroller.SetMovement(MovementType::Unrestricted);
    Carousel<int> list(scroller, std::make_shared<BoxFactory>(rt, Vec2{200, 100}));
    list.Init(Range(8));
    std::vector<Vec2> changes;
    auto sub = scroller.ValueChangedEvent().Subscribe([&](Vec2 v) { changes.push_back(v); });
    content->SetAnchoredPosition({-50, 0});
    rt.Step();
    EXPECT_TRUE(changes.empty()) << "not even the change notification";
    scroller.SetContentAnchoredPosition({-100, 0});
    rt.Step();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_GT(changes[0].x, 0);
    rt.Step(3);
    EXPECT_EQ(changes.size(), 1u) << "nothing moved: nothing to tell";
}

TEST_F(CarouselScrollbarTest, TheBarShowsThePositionAndMovesTheContent) {
    auto& scroller = MakeScroller<CarouselVerticalScroller>();
    SceneObject& barObject = rt.CreateObject<RectTransform>("Bar", canvas);
    auto& bar = barObject.AddComponent<Scrollbar>();
    bar.SetDirection(ScrollbarDirection::TopToBottom);
    scroller.SetVerticalScrollbar(&bar);
    // Three rows fill the view and the three extra items bring in the rest. All six elements then
    // have items, and no swap disturbs the position.
    Carousel<int> list(scroller, std::make_shared<BoxFactory>(rt, Vec2{400, 100}), nullptr, std::nullopt, 3);
    list.Init(Range(6));  // six rows of 100: a 600-high content in the 300-high view
    rt.Step(2);
    EXPECT_NEAR(bar.Size(), 0.5f, 0.001f) << "half of the content is in view";
    EXPECT_NEAR(bar.Value(), 1, 0.001f) << "at the top";
    // Writing the bar moves the content at once, with no frame in between. 300 is the content's
    // height minus the view's.
    bar.SetValue(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 300, 0.01f) << "the bar scrolled to the bottom";
    scroller.SetContentAnchoredPosition({0, 150});
    rt.Step();
    EXPECT_NEAR(bar.Value(), 0.5f, 0.001f);
}

TEST_F(CarouselScrollbarTest, AContentWithoutALayoutGroupFailsAtTheFirstFrameNamingTheView) {
    MakeScroller<CarouselHorizontalScroller>();
    rt.DestroyImmediate(*content->GetObject().GetComponent<HorizontalLayoutGroup>());
    // The failure does not leave Step as an exception; it is looked for in the text that the
    // runtime wrote to out.
    rt.Step();
    EXPECT_NE(out.str().find("needs an enabled layout group"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("View"), std::string::npos);
}

}  // namespace
}  // namespace guitest
