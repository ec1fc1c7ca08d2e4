/*
 * Tests the loop helpers and the random selection helpers for vectors, linked lists, queues and
 * observable collections. The loop tests collect what the action receives and compare it with the
 * expected order. The selection tests need a World, whose log shows the warnings and errors and
 * whose random generator can be seeded. What happens on empty input differs between helpers and is
 * pinned down one by one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <queue>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Iteration.h"
#include "core/RandomSelection.h"
#include "tests/core/World.h"

namespace {

using namespace Tarnwick::Common::Extensions;

TEST(Iteration, ListFormsReadTheCountAtEachStepAndPassIndices) {
    std::vector<int> list{1, 2};
    std::vector<int> seen;
    // Appending may move the vector's storage and invalidate its iterators, so ForEach has to work
    // by index and read the size again at each step. The value is taken by copy, which keeps v
    // valid after push_back.
    IListExtension::ForEach(list, [&](int v) {
        seen.push_back(v);
        if (v == 1)
            list.push_back(3);  // appended during the loop: visited too
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

    std::vector<std::pair<int, int>> indexed;
    IListExtension::For(list, [&](int v, int i) { indexed.emplace_back(v, i); });
    EXPECT_EQ(indexed, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}}));
}

TEST(Iteration, QueuesLinkedListsCountsAndPairsInOrder) {
    std::queue<int> queue;
    for (int v : {4, 5, 6})
        queue.push(v);
    std::list<int> linked{7, 8};
    std::vector<int> seen;
    QueueExtension::ForEach(queue, [&](int v) { seen.push_back(v); });
    ILinkedListExtension::ForEach(linked, [&](int v) { seen.push_back(v); });
    // Every(3) passes 0, 1 and 2; a count of 0 never calls the action, so no -1 shows up in the
    // result.
    IntExtension::Every(3, [&](int i) { seen.push_back(i); });
    IntExtension::Every(0, [&](int) { seen.push_back(-1); });
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6, 7, 8, 0, 1, 2}));
    // A std::queue offers no iteration, yet walking it must not use up its elements.
    EXPECT_EQ(queue.size(), 3u);

    rx::ObservableCollection<char> collection(std::vector<char>{'a', 'b', 'c'});
    std::vector<std::string> pairs;
    ReactiveCollectionExtensions::ForEachPair(collection, [&](char a, char b) { pairs.push_back({a, b}); });
    // Each pair appears once, earlier element first, and no element is paired with itself: three
    // elements give 3 * 2 / 2 = 3 pairs.
    EXPECT_EQ(pairs, (std::vector<std::string>{"ab", "ac", "bc"}));
}

TEST(Iteration, AThrowingActionEndsTheLoop) {
    std::vector<int> list{1, 2, 3};
    int calls = 0;
    EXPECT_THROW(IListExtension::ForEach(list,
                                         [&](int v) {
                                             ++calls;
                                             if (v == 2)
                                                 throw std::runtime_error("stop");
                                         }),
                 std::runtime_error);
    // The throw on the second element leaves the loop at once, so 3 is never visited.
    EXPECT_EQ(calls, 2);
}

TEST(RandomSelection, EmptyInputsFailOrWarnAsEachOperationDefines) {
    coretest::World w;
    std::vector<int> empty;
    std::list<int> emptyLinked;

    // Helpers that return a plain element have nothing to return here and throw. Those below that
    // return an optional give nullopt and log a warning, and Shuffle simply does nothing.
    EXPECT_THROW(IEnumerableExtension::GetRandomElement(empty), std::out_of_range);
    EXPECT_EQ(w.Texts(engine::LogKind::Error),
              (std::vector<std::string>{"Couldn't get random element. Source IEnumerable is empty."}));
    EXPECT_THROW(IListExtension::RandomElement(empty), std::out_of_range);
    EXPECT_THROW(IListExtension::GetFirst(empty), std::out_of_range);
    EXPECT_THROW(IListExtension::GetLast(empty), std::out_of_range);
    IListExtension::Shuffle(empty);

    EXPECT_EQ(IListExtension::GetRandomAndRemove(empty), std::nullopt);
    EXPECT_EQ(ILinkedListExtension::RandomElement(emptyLinked), std::nullopt);
    EXPECT_EQ(ILinkedListExtension::GetRandomAndRemove(emptyLinked), std::nullopt);
    const std::string warning = "Trying to get random from empty collection!";
    // One warning for each of the three calls that returned nullopt.
    EXPECT_EQ(w.Texts(engine::LogKind::Warning), (std::vector<std::string>{warning, warning, warning}));
}

TEST(RandomSelection, PicksReachEveryElementAndRemovalTakesExactlyThePick) {
    coretest::World w;
    std::vector<int> list{10, 20, 30};
    std::list<int> linked{10, 20, 30};
    std::vector<int> picked(4, 0);
    for (int i = 0; i < 300; ++i) {
        // The value divided by 10 is the slot, so 10, 20 and 30 count in slots 1 to 3 and slot 0
        // must stay empty.
        picked[static_cast<std::size_t>(IListExtension::RandomElement(list) / 10)]++;
        picked[static_cast<std::size_t>(*ILinkedListExtension::RandomElement(linked) / 10)]++;
        picked[static_cast<std::size_t>(IEnumerableExtension::GetRandomElement(linked) / 10)]++;
    }
    EXPECT_EQ(picked[0], 0);
    for (std::size_t k = 1; k <= 3; ++k)
        EXPECT_GT(picked[k], 150) << k;

    std::vector<int> drained;
    // Ends when the list is empty and nullopt comes back, which also logs a warning.
    while (auto v = IListExtension::GetRandomAndRemove(list))
        drained.push_back(*v);
    while (auto v = ILinkedListExtension::GetRandomAndRemove(linked))
        drained.push_back(*v);
    std::sort(drained.begin(), drained.end());
    // Every value appears exactly twice, once from each container, so no removal lost an element
    // or took a different one from the one it returned.
    EXPECT_EQ(drained, (std::vector<int>{10, 10, 20, 20, 30, 30}));
    EXPECT_EQ(IListExtension::GetFirst(drained), 10);
    EXPECT_EQ(IListExtension::GetLast(drained), 30);
}

TEST(RandomSelection, ShuffleSwapsEachIndexWithADrawFromTheRest) {
    coretest::World w;
    w.rt.Random().Seed(42);
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
    IListExtension::Shuffle(list);

    // A second generator with the same seed replays the draws, which ties Shuffle to this exact
    // procedure: for each i from 0 to 6, one draw from i up to but not including 8, then a swap.
    // Changing the order or the bounds of the draws in Shuffle would break the comparison even if
    // the result were just as random.
    engine::Random reference(std::uint64_t{42});
    std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i + 1 < 8; ++i)
        std::swap(expected[static_cast<std::size_t>(i)],
                  expected[static_cast<std::size_t>(reference.Range(i, 8))]);
    EXPECT_EQ(list, expected);
}

}  // namespace
