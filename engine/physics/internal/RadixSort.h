#pragma once
// Sorting records by two 64-bit keys, least significant digit first, for the step's touching pairs (keyed by
// their shapes' creation serials). Most digits of a serial are the same in every record; such a digit costs
// one look at each key and no pass. Every other digit is a count and a move per record, with no comparison
// whose outcome the branch predictor keeps missing: a comparison sort of the few hundred touching pairs of
// a 30-figure pile took about 1 % of its step on those misses alone. Internal to engine/physics.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::physics_internal {

// Sorts `items` by (major, minor), keeping the order of records whose keys are equal. `scratch` is a buffer
// the sort grows and swaps with `items`, kept by the caller so that a sort every step allocates nothing
// once the buffers have grown.
template <class T, class Major, class Minor>
void RadixSortByKeys(std::vector<T>& items, std::vector<T>& scratch, Major major, Minor minor) {
    // Eleven-bit digits: the serials of a scene of a few hundred shapes differ in one digit per key, and
    // those of a long session in two.
    constexpr int kBits = 11;
    constexpr std::uint64_t kMask = (1u << kBits) - 1;
    const std::size_t n = items.size();
    if (n < 2)
        return;
    const std::uint64_t firstMajor = major(items[0]), firstMinor = minor(items[0]);
    std::uint64_t majorVaries = 0, minorVaries = 0;
    for (const T& t : items) {
        majorVaries |= major(t) ^ firstMajor;
        minorVaries |= minor(t) ^ firstMinor;
    }
    scratch.resize(n);
    T* from = items.data();
    T* to = scratch.data();
    std::array<std::uint32_t, std::size_t{1} << kBits> next;
    const auto pass = [&](auto key, int shift) {
        next.fill(0);
        for (std::size_t i = 0; i < n; ++i)
            ++next[(key(from[i]) >> shift) & kMask];
        std::uint32_t sum = 0;
        for (std::uint32_t& slot : next)
            sum += std::exchange(slot, sum);
        for (std::size_t i = 0; i < n; ++i)
            to[next[(key(from[i]) >> shift) & kMask]++] = from[i];
        std::swap(from, to);
    };
    for (int shift = 0; shift < 64; shift += kBits)
        if ((minorVaries >> shift) & kMask)
            pass(minor, shift);
    for (int shift = 0; shift < 64; shift += kBits)
        if ((majorVaries >> shift) & kMask)
            pass(major, shift);
    if (from != items.data())
        items.swap(scratch);
}

}  // namespace engine::physics_internal
