/*
 * Exercises a stack whose ToArray lists the top first. Push inserts on top and Add at the bottom;
 * once the capacity is exceeded, the item at the end opposite the insertion is lost.
 */
#include <gtest/gtest.h>

#include "core/ExtendedStack.h"

using Orvel::Utils::ExtendedStack;

TEST(ExtendedStack, CapacityDropsFromTheFarEnd) {
    ExtendedStack<int> pushed(3);
    for (int i = 1; i <= 5; ++i)
        pushed.Push(i);
    EXPECT_EQ(pushed.ToArray(), (std::vector<int>{5, 4, 3}));

    ExtendedStack<char> added(2);
    added.Add('a');
    added.Add('b');
    added.Add('c');
    EXPECT_EQ(added.Peek(), 'b');
    EXPECT_EQ(added.ToArray(), (std::vector<char>{'b', 'c'}));
}

TEST(ExtendedStack, PopPeekOverrideAndRemoval) {
    ExtendedStack<int> s;
    EXPECT_FALSE(s.Peek().has_value());
    EXPECT_THROW(s.Pop(), std::logic_error);
    EXPECT_THROW(s.PushOverride(1), std::logic_error);
    for (int i : {1, 2, 3, 2})
        s.Push(i);
    s.PushOverride(9);
    EXPECT_EQ(s.ToArray(), (std::vector<int>{9, 3, 2, 1}));
    // PushOverride replaced the top 2 with 9, so one 2 is left here for Remove to find.
    s.Remove(2);
    EXPECT_EQ(s.ToArray(), (std::vector<int>{9, 3, 1}));
    s.RemoweAll([](const int& v) { return v % 3 == 0; });
    EXPECT_EQ(s.ToArray(), (std::vector<int>{1}));
    EXPECT_EQ(s.Pop(), 1);
    s.Push(4);
    s.RemoweAll();
    EXPECT_EQ(s.Count(), 0);
}
