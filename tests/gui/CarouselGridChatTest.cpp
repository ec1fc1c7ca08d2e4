// Grid carousels (several items per row) and the chat carousel, whose history grows at index 0.
#include "tests/gui/CarouselFixture.h"

namespace guitest {
namespace {

TEST(CarouselGrid, AFlexibleGridCountsTheCellsThatFitAcross) {
    // A row that would fill the width exactly does not count, hence 9 and not 10 cells of 100 in
    // 1000. The result does not go below 1, neither for a view just one cell wide nor for a cell
    // of size 0.
    struct Case {
        float cell, gap, cross;
        int perRow;
    };
    // Two cells and a gap are 210, three cells and two gaps 320: a 320-wide view has 2 per row.
    for (const Case c : {Case{100, 10, 320, 2}, Case{100, 10, 330, 3}, Case{100, 10, 100, 1},
                         Case{100, 0, 1000, 9}, Case{0, 0, 500, 1}})
        EXPECT_EQ(FlexibleRowMultiplier(c.cell, c.gap, c.cross), c.perRow)
            << c.cell << "/" << c.gap << "/" << c.cross;
}

class CarouselGridTest : public CarouselFixture {
protected:
    CarouselVerticalScroller* scroller = nullptr;
    GridLayoutGroup* grid = nullptr;

    // Call this before constructing the carousel: its constructor already measures the layout, and
    // RowMultiplier is expected to be right straight afterwards.
    void MakeGrid(GridConstraint constraint, int count) {
        scroller = &MakeScroller<CarouselVerticalScroller>(true);
        grid = content->GetObject().GetComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 100});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(constraint);
        grid->SetConstraintCount(count);
    }
};

// The number of items is kept a multiple of the row of 3. Four rows make 12 items, and a swap
// forward takes elements 0 to 2 off the front and shows 12 to 14 at the end. Moving fewer than 3
// would shift the columns of the rest.
TEST_F(CarouselGridTest, RowsAreFilledWholeAndSwappedWhole) {
    MakeGrid(GridConstraint::FixedColumnCount, 3);
    Carousel<int> carousel(*scroller, std::make_shared<BoxFactory>(rt, Vec2{100, 100}));
    EXPECT_EQ(carousel.RowMultiplier(), 3);
    carousel.Init(Range(20));
    // 300-high view: three rows of 100 and two gaps reach 320, then one more row as a buffer.
    EXPECT_EQ(Shown(carousel), Range(12));
    rt.Step(2);
    const auto size = carousel.SwapForward();
    ASSERT_TRUE(size);
    EXPECT_EQ(size->y, 110) << "one cell and the gap";
    EXPECT_EQ(Shown(carousel), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}))
        << "a whole row moved";
    EXPECT_EQ(SiblingOrder(carousel), Shown(carousel));
    ASSERT_TRUE(carousel.SwapBackward());
    EXPECT_EQ(Shown(carousel), Range(12));
}

TEST_F(CarouselGridTest, AFlexibleGridTakesItsRowFromTheViewWidth) {
    // The count of 1 plays no part with the flexible constraint; the width decides.
    MakeGrid(GridConstraint::Flexible, 1);
    Carousel<int> carousel(*scroller, std::make_shared<BoxFactory>(rt, Vec2{100, 100}));
    // 500 wide: four cells and three gaps are 430, five and four 540.
    EXPECT_EQ(carousel.RowMultiplier(), 4);
}

TEST_F(CarouselGridTest, AContentWithoutALayoutGroupCannotBeMeasured) {
    MakeGrid(GridConstraint::Flexible, 1);
    content->GetObject().GetComponent<GridLayoutGroup>()->SetEnabled(false);
    // From here on the fixture's grid pointer refers to a destroyed component and must not be
    // used.
    rt.DestroyImmediate(*content->GetObject().GetComponent<GridLayoutGroup>());
    EXPECT_THROW(Carousel<int>(*scroller, std::make_shared<BoxFactory>(rt, Vec2{100, 100})),
                 std::invalid_argument);
}

class ChatCarouselTest : public CarouselFixture {
protected:
    CarouselChatScroller* scroller = nullptr;
    std::unique_ptr<ChatCarousel<int>> chat;

    void MakeChat(int messages, int extraItems = 1) {
        scroller = &MakeScroller<CarouselChatScroller>();
        chat = std::make_unique<ChatCarousel<int>>(
            *scroller, std::make_shared<BoxFactory>(rt, Vec2{400, 100}), nullptr, std::nullopt, extraItems);
        // Index 0 is the newest message and holds 100; older ones count upward. Later messages can
        // then be numbered 99 and 98 and stay in sequence.
        std::vector<int> history;
        for (int i = 0; i < messages; ++i)
            history.push_back(100 + i);  // 100 is the newest
        chat->Init(history, true);
        rt.Step(2);
    }
    // Corner 0 also gives the lower edge. Here y grows upward, so a smaller result is lower on the
    // screen.
    float BottomOf(int message) const {
        for (const auto& item : chat->Items())
            if (item->Data() == message)
                return item->Rect()->WorldCorners()[0].y;
        return std::nanf("");
    }
};

TEST_F(ChatCarouselTest, TheNewestMessageSitsAtTheBottomAndANewOneGoesBelowIt) {
    MakeChat(2);
    EXPECT_EQ(Shown(*chat), (std::vector<int>{100, 101}));
    EXPECT_LT(BottomOf(100), BottomOf(101)) << "index 0 at the bottom";
    // Two rows of 100 leave the 300-high view partly empty, so the insert has to make a third item
    // instead of reusing one.
    chat->InsertNewMessage(99);
    EXPECT_EQ(chat->Data().front(), 99);
    EXPECT_EQ(Shown(*chat), (std::vector<int>{99, 100, 101})) << "a short history gets a new item";
    rt.Step();
    EXPECT_LT(BottomOf(99), BottomOf(100));
    EXPECT_EQ(chat->GetFirstVisibleElement(), 99);
}

TEST_F(ChatCarouselTest, AFullViewKeepsTheShownIndicesWhenAMessageArrives) {
    MakeChat(30, 5);
    const std::vector<int> window{100, 101, 102, 103, 104, 105, 106, 107};
    ASSERT_EQ(Shown(*chat), window) << "three fill the view, five more as a buffer";
    // At the newest end the window stays on indices 0 to 7: 99 comes in at the front and 107 drops
    // out.
    chat->InsertNewMessage(99);
    EXPECT_EQ(Shown(*chat), (std::vector<int>{99, 100, 101, 102, 103, 104, 105, 106}))
        << "the items show the same indices as before";
    EXPECT_EQ(chat->Items().size(), window.size()) << "and no item was added";
    // A reader far up in the history keeps reading what they read.
    for (int i = 0; i < 10; ++i)
        chat->SkipItem();
    // Ten skips move the first shown index from 0 to 10, which holds 109 now that 99 is in the
    // list. The next insert pushes 109 to index 11, and the window has to follow by one for the
    // same messages to stay on show.
    const std::vector<int> far = Shown(*chat);
    ASSERT_EQ(far.front(), 109);
    chat->InsertNewMessage(98);
    EXPECT_EQ(Shown(*chat), far);
    EXPECT_EQ(chat->Data().front(), 98);
}

TEST_F(ChatCarouselTest, UpdatingAMessageReinitialisesItsItemAndSkippingMovesOn) {
    MakeChat(10);
    // The message is found by its old value 101, not by an index. It sits at index 1, so a single
    // skip makes it the first visible one.
    chat->UpdateData(101, 501);
    EXPECT_EQ(chat->Data()[1], 501);
    EXPECT_EQ(Shown(*chat)[1], 501);
    chat->SkipItem();
    EXPECT_EQ(chat->GetFirstVisibleElement(), 501);
}

}  // namespace
}  // namespace guitest
