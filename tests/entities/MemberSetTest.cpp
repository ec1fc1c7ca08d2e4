// The sets whose members know them: order, and the link undone from either side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "entities/MemberSet.h"

namespace {

using RxECS::Core::MemberSet;
using RxECS::Core::SetMember;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Item : SetMember {
    explicit Item(int id) : id(id) {}
    int id;
};

std::vector<int> Ids(const MemberSet<Item>& set) {
    std::vector<int> out;
    for (const Item* item : set)
        out.push_back(item->id);
    return out;
}

TEST(MemberSet, AddsOnceAndARemovalMovesTheLastMemberIntoTheHole) {
    Item a(1), b(2), c(3);
    MemberSet<Item> set;
    EXPECT_TRUE(set.Add(&a));
    EXPECT_TRUE(set.Add(&b));
    EXPECT_TRUE(set.Add(&c));
    EXPECT_FALSE(set.Add(&b));
    EXPECT_TRUE(set.Remove(&a));
    EXPECT_FALSE(set.Remove(&a));
    EXPECT_THAT(Ids(set), ElementsAre(3, 2));
    EXPECT_TRUE(set.Contains(&c));
    EXPECT_FALSE(set.Contains(&a));
    set.Clear();
    EXPECT_FALSE(set.Contains(&b));
    EXPECT_TRUE(set.Add(&b));
}

TEST(MemberSet, ADestroyedMemberLeavesEverySetAndHandsBackItsPayload) {
    MemberSet<Item> first;
    MemberSet<Item> second;
    std::vector<void*> forgotten;
    second.OnForgetPayload(&forgotten, [](void* owner, void* payload) {
        static_cast<std::vector<void*>*>(owner)->push_back(payload);
    });
    Item keep(1);
    int token = 0;
    {
        Item gone(2);
        first.Add(&gone);
        first.Add(&keep);
        second.Add(&gone);
        *second.PayloadOf(&gone) = &token;
    }
    EXPECT_THAT(Ids(first), ElementsAre(1));
    EXPECT_THAT(second, IsEmpty());
    EXPECT_THAT(forgotten, ElementsAre(&token));
    EXPECT_EQ(second.PayloadOf(&keep), nullptr);
}

TEST(MemberSet, ADestroyedSetReleasesItsMembers) {
    Item item(1);
    MemberSet<Item> stays;
    {
        MemberSet<Item> gone;
        gone.Add(&item);
        stays.Add(&item);
    }
    EXPECT_TRUE(stays.Remove(&item));  // its slot in the gone set was released; nothing dangles
}

}  // namespace

namespace {

// A member keeps its first six memberships in itself and the rest on the heap: one in more sets than that
// keeps every payload and index right while the sets come and go in any order.
TEST(MemberSet, AMemberInMoreSetsThanItHoldsInItselfKeepsEveryLink) {
    constexpr int kSets = 11;
    std::vector<std::unique_ptr<MemberSet<Item>>> sets;
    Item other(0);
    Item many(1);
    int payloads[kSets] = {};
    for (int i = 0; i < kSets; ++i) {
        sets.push_back(std::make_unique<MemberSet<Item>>());
        sets.back()->Add(&other);
        sets.back()->Add(&many);
        *sets.back()->PayloadOf(&many) = &payloads[i];
    }
    EXPECT_TRUE(sets[3]->Remove(&other));
    EXPECT_TRUE(sets[9]->Remove(&many));
    sets[0].reset();
    for (int i = 1; i < kSets; ++i) {
        EXPECT_EQ(sets[i]->Contains(&many), i != 9) << i;
        EXPECT_EQ(sets[i]->Contains(&other), i != 3) << i;
        if (i != 9) {
            EXPECT_EQ(*sets[i]->PayloadOf(&many), &payloads[i]) << i;
        }
    }
    EXPECT_THAT(Ids(*sets[3]), ElementsAre(1));
    EXPECT_THAT(Ids(*sets[5]), ElementsAre(0, 1));
}

}  // namespace
