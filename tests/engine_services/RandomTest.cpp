/*
 * Checks the value ranges, repeatability and seeding of engine::Random. Range tests draw thousands
 * of values from fixed seeds, so a failure repeats exactly, while the static helpers UnitFromBits
 * and Lerp are tested directly at their end points. Sequence tests run generators side by side,
 * which works only if both make the same calls in the same order. One raw output is compared with
 * a fixed constant, so a change of algorithm fails even if it is self-consistent.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {
using engine::Random;

TEST(Random, IntegerRangeConventions) {
    Random random(42);
    struct Case {
        int lo, hi, min, max;
    };
    const Case cases[] = {
        {5, 5, 5, 5},    // equal bounds answer the bound
        {0, 1, 0, 0},    // upper exclusive
        {0, 3, 0, 2},    // every value below the upper bound
        {-2, 2, -2, 1},  // negative lower bound
        {3, 0, 1, 3},    // reversed: (hi, lo]
        {-2147483647 - 1, 2147483647, -2147483647 - 1, 2147483646},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(c.lo, c.hi);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            seen.insert(v);
        }
        // Only narrow ranges must hit both ends: 2000 draws over at most four values will reach
        // them. The widening matters for the last case, where 2147483646 - (-2147483648) =
        // 4294967294 overflows int.
        if (c.max - static_cast<long long>(c.min) < 10) {
            EXPECT_EQ(*seen.begin(), c.min);
            EXPECT_EQ(*seen.rbegin(), c.max);
        }
    }
}

TEST(Random, FloatRangeIncludesBothBounds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.f);
    EXPECT_EQ(Random::UnitFromBits(~0ull), 1.f);
    // Compared exactly, because a plain a + (b - a) * t can round to a neighbour of the bound.
    EXPECT_EQ(Random::Lerp(0.1f, 0.7f, 1.f), 0.7f);
    EXPECT_EQ(Random::Lerp(0.1f, 0.7f, 0.f), 0.1f);
    EXPECT_EQ(Random::Lerp(-3.3f, 1e-7f, 0.f), -3.3f);
    EXPECT_EQ(Random::Lerp(2.f, -2.f, 1.f), -2.f);  // either order

    Random random(7);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Range(-1.5f, 0.25f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 0.25f);
        const float u = random.Value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
    }
}

TEST(Random, ASeedReproducesTheSequence) {
    Random a(123456789), b(123456789), c(123456790);
    std::vector<std::uint64_t> first, second;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Neighbouring seeds may agree on a single draw out of 1000 values, so one difference
        // anywhere in 100 rounds is enough.
        differs |= x != c.Range(0, 1000);
        EXPECT_EQ(a.Rotation(), b.Rotation());
        EXPECT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
    }
    EXPECT_TRUE(differs);
    // Fixed reference values: the algorithm is part of the contract (replays across builds).
    Random ref(0);
    EXPECT_EQ(ref.NextBits(), 0x99ec5f36cb75f2b4ull);
    a.Seed(99);
    b.Seed(99);
    EXPECT_EQ(a.NextBits(), b.NextBits());
}

TEST(Random, ClockSeedIsReported) {
    std::vector<std::string> reports;
    Random random(std::nullopt, [&](std::string_view line) { reports.emplace_back(line); });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "random seed: " + std::to_string(random.SeedUsed()));
    // The original has drawn nothing yet, so both generators stand at the start of the same
    // sequence.
    Random replay(random.SeedUsed());
    EXPECT_EQ(replay.NextBits(), random.NextBits());
}

TEST(Random, SphereAndRotationAreUnitSized) {
    Random random(3);
    double sum = 0;
    for (int i = 0; i < 5000; ++i) {
        const auto p = random.InsideUnitSphere();
        ASSERT_LE(p.SqrLength(), 1.f);
        sum += p.Length();
        const auto q = random.Rotation();
        ASSERT_NEAR(q.Norm(), 1.f, 1e-5f);
    }
    // The radius has a standard deviation of about 0.194, so the mean of 5000 has an error near
    // 0.003, and 0.02 leaves ample room.
    EXPECT_NEAR(sum / 5000, 0.75, 0.02);  // mean radius of a uniform ball is 3/4
}

}  // namespace
