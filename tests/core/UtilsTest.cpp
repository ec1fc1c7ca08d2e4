/*
 * Tests weighted picking and the random helpers. Variants ending in With take the draw as an
 * argument, which makes boundary values exact; the others draw from the current runtime's
 * generator and need a World.
 */
#include <gtest/gtest.h>

#include "core/Random.h"
#include "tests/core/World.h"

namespace {

using namespace Tarnwick::Common::Extensions;

struct Item : IWeighted {
    explicit Item(int w) : w(w) {}
    int w;
    std::int32_t Weight() const override { return w; }
};

TEST(WeightedPick, DrawBoundariesPickByWeightAndSkipZeroWeights) {
    Item a(1), b(0), c(3);
    const std::vector<Item*> items{&a, &b, &c};
    const struct {
        int draw;
        // The weights 1, 0 and 3 add up to 4. Draw 0 belongs to a, draws 1 to 3 to c, and b covers
        // no draw at all.
        Item* expected;
    } cases[] = {{0, &a}, {1, &c}, {2, &c}, {3, &c}};
    for (const auto& k : cases)
        EXPECT_EQ(WeightExtension::GetRandomWeightWith(items, k.draw), k.expected) << k.draw;

    coretest::World world;
    EXPECT_EQ(WeightExtension::GetRandomWeight(std::vector<Item*>{}), nullptr);
    // A total weight of zero leaves nothing to pick, just like an empty list.
    Item zero(0);
    EXPECT_EQ(WeightExtension::GetRandomWeight(std::vector<Item*>{&zero}), nullptr);
    for (int i = 0; i < 200; ++i)
        EXPECT_NE(WeightExtension::GetRandomWeight(items), &b);
}

TEST(RandomRanges, DrawsComeFromTheRuntimeGenerator) {
    coretest::World world;
    world.rt.Random().Seed(7);
    // Same seed, so both generators stay in step only while each helper makes exactly one matching
    // draw, in this order. RandomInRange(5) includes 5, hence the exclusive bound of 6.
    engine::Random reference(std::uint64_t{7});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(IntExtension::RandomInRange(5), reference.Range(0, 6));
    EXPECT_EQ(BoolExtension::RandomBool(0.5f), 0.5f >= reference.Range(0.0f, 1.0f));
    EXPECT_EQ(Vector2Extension::RandomInRange({2, 3}), reference.Range(2.0f, 3.0f));
}

TEST(RandomRanges, InclusiveMaxAndClampedProbability) {
    coretest::World world;
    bool sawFive = false;
    for (int i = 0; i < 500; ++i) {
        const int v = IntExtension::RandomInRange(5);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 5);
        sawFive |= v == 5;
    }
    EXPECT_TRUE(sawFive);
    EXPECT_TRUE(BoolExtension::RandomBoolWith(1.5f, 1.0f));
    // -1 is clamped to 0 and the test is probability >= draw, so a draw of exactly 0 still
    // succeeds while 0.001 fails.
    EXPECT_TRUE(BoolExtension::RandomBoolWith(-1.0f, 0.0f));
    EXPECT_FALSE(BoolExtension::RandomBoolWith(-1.0f, 0.001f));
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(BoolExtension::RandomBool(1.5f));
}

}  // namespace
