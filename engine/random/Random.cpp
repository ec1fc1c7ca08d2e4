/*
 * Turns a 64-bit seed into a repeatable stream of draws. Seed fills the four state words, NextBits
 * advances them, and the integer, float, vector and rotation draws are all built on NextBits.
 * Adding, removing or reordering a draw therefore changes every later result of the same seed.
 * Below, InsideUnitSphere and Rotation retry on rejected values, so they use up a varying number
 * of outputs.
 */
#include "engine/random/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace engine {

namespace {
// Advances x itself and returns a scrambled copy, so repeated calls on one variable give
// successive words.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// k must lie in 1 to 63, since a shift by 64 bits is undefined.
constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t ClockSeed() {
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    // The rotation moves the fast-changing low bits of one clock to the upper half, away from
    // those of the other.
    std::uint64_t mix = static_cast<std::uint64_t>(wall) ^ Rotl(static_cast<std::uint64_t>(mono), 32);
    return SplitMix64(mix);
}
}  // namespace

Random::Random(std::optional<std::uint64_t> seed, Diagnostics diagnostics) {
    if (seed) {
        Seed(*seed);
        return;
    }
    Seed(ClockSeed());
    if (diagnostics)
        diagnostics("random seed: " + std::to_string(_seed));
}

void Random::Seed(std::uint64_t seed) {
    _seed = seed;
    std::uint64_t x = seed;
    // x carries on from word to word while _seed keeps the original for SeedUsed.
    for (auto& word : _state)
        word = SplitMix64(x);
}

std::uint64_t Random::NextBits() {
    // The result and t both come from the old _state[1], so they must be taken before the xors
    // below change it.
    const std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

std::uint64_t Random::Below(std::uint64_t bound) {
    if (bound == 0)
        return 0;
    // Rejection of the incomplete last block: 2^64 mod bound values are thrown away.
    const std::uint64_t threshold = (0 - bound) % bound;
    // For bound 10 the threshold is 2^64 mod 10 = 6: outputs 0 to 5 are redrawn, and the rest fall
    // evenly on the ten remainders.
    for (;;) {
        const std::uint64_t r = NextBits();
        if (r >= threshold)
            return r % bound;
    }
}

std::int32_t Random::Range(std::int32_t lo, std::int32_t hi) {
    // Equal bounds return without a draw, so the stream does not advance.
    if (lo == hi)
        return lo;
    if (lo < hi) {
        // Widened before subtracting: the full int32 range spans 4294967295, which overflows 32
        // bits.
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
        return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(Below(span)));
    }
    // Mirrored case: Range(5, 2) has span 3 and gives 5, 4 or 3.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(lo) - hi);
    return static_cast<std::int32_t>(lo - static_cast<std::int64_t>(Below(span)));
}

float Random::UnitFromBits(std::uint64_t bits) {
    constexpr float kSteps = 16777215.f;  // 2^24 - 1: every value exact in a float, 1 reachable
    return static_cast<float>(bits >> 40) / kSteps;
}

float Random::Lerp(float lo, float hi, float t) {
    if (t >= 1.f)
        return hi;
    const float v = lo + (hi - lo) * t;
    // Rounding can push v just past a bound; std::clamp needs its limits ordered, and lo may be
    // the larger.
    return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

float Random::Value() {
    return UnitFromBits(NextBits());
}

float Random::Range(float lo, float hi) {
    return Lerp(lo, hi, Value());
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces fix the evaluation order, so x, y and z take their draws in that order.
        const Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.SqrLength() <= 1.f)
            return p;
    }
}

Quat Random::Rotation() {
    // A uniform point of the 4-ball, projected onto the sphere, is a uniform rotation. Points very near the
    // centre are rejected so the normalisation stays exact enough.
    for (;;) {
        const float x = Range(-1.f, 1.f), y = Range(-1.f, 1.f), z = Range(-1.f, 1.f), w = Range(-1.f, 1.f);
        const float n2 = x * x + y * y + z * z + w * w;
        if (n2 > 1.f || n2 < 1e-4f)
            continue;
        const float inv = 1.f / std::sqrt(n2);
        return {x * inv, y * inv, z * inv, w * inv};
    }
}

}  // namespace engine
