// The touching pairs' sort, checked against a stable comparison sort on keys shaped like creation serials.
#include "engine/physics/internal/RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct Item {
    std::uint64_t major = 0, minor = 0;
    int original = 0;  // where it stood before the sort, to see that equal keys keep their order
    bool operator==(const Item&) const = default;
};

std::vector<Item> Expected(std::vector<Item> items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.major != b.major ? a.major < b.major : a.minor < b.minor;
    });
    return items;
}

struct Case {
    std::string name;
    int count;
    std::uint64_t base;   // added to every key
    std::uint64_t range;  // keys are base + [0, range)
};

TEST(RadixSort, OrdersByBothKeysAndKeepsTheOrderOfEqualKeys) {
    const std::vector<Case> cases = {
        {"empty", 0, 0, 1},
        {"one", 1, 7, 1},
        {"all equal", 50, 3, 1},
        {"small serials with repeats", 600, 0, 40},
        {"serials of a long session", 600, 5'000'000'000ull, 70'000},
        {"keys spanning every byte", 300, 0, ~0ull},
        {"keys that differ only in the top byte", 200, 0x00ff'ffff'ffff'ffffull, 0},
    };
    std::mt19937_64 random(11);
    for (const Case& c : cases) {
        std::vector<Item> items;
        for (int i = 0; i < c.count; ++i) {
            const auto key = [&] {
                if (c.range == 0)  // the top byte only
                    return c.base + (static_cast<std::uint64_t>(random() % 3) << 56);
                return c.base + (c.range == ~0ull ? random() : random() % c.range);
            };
            const std::uint64_t major = key();
            items.push_back({major, key(), i});
        }
        const std::vector<Item> expected = Expected(items);
        std::vector<Item> scratch;
        engine::physics_internal::RadixSortByKeys(
            items, scratch, [](const Item& t) { return t.major; }, [](const Item& t) { return t.minor; });
        EXPECT_EQ(items, expected) << c.name;
        // Sorting what is already sorted changes nothing, with the buffers as the first sort left them.
        engine::physics_internal::RadixSortByKeys(
            items, scratch, [](const Item& t) { return t.major; }, [](const Item& t) { return t.minor; });
        EXPECT_EQ(items, expected) << c.name << ", sorted again";
    }
}

}  // namespace
