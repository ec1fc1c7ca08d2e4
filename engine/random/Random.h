#pragma once
// The runtime's one random generator. Algorithm: xoshiro256** (Blackman & Vigna), its state filled from the
// 64-bit seed by splitmix64. Every draw is built from the 64-bit outputs with integer arithmetic and IEEE
// basic operations (add, multiply, divide, sqrt) only, so a seed gives the same results with every compiler
// and standard library; std::uniform_*_distribution is deliberately not used (its results differ between
// standard libraries).
//
// Conventions:
// - Range(int lo, int hi): lo inclusive, hi exclusive; lo when lo == hi. With lo > hi the roles mirror:
//   the result lies in (hi, lo] (lo still inclusive, hi still exclusive).
// - Range(float lo, float hi): both bounds inclusive and reachable; either order.
// - Value(): [0, 1], both ends inclusive (2^24 evenly spaced values).
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/math/Quat.h"
#include "engine/math/Vector.h"

namespace engine {

class Random {
public:
    using Diagnostics = std::function<void(std::string_view)>;

    // With no seed, one is taken from the clock and reported ("random seed: N") so the run can be replayed
    // with --seed N.
    explicit Random(std::optional<std::uint64_t> seed = std::nullopt, Diagnostics diagnostics = {});

    void Seed(std::uint64_t seed);
    std::uint64_t SeedUsed() const { return _seed; }

    std::int32_t Range(std::int32_t lo, std::int32_t hi);
    float Range(float lo, float hi);
    float Value();
    Vec3 InsideUnitSphere();  // uniform in the ball of radius 1
    Quat Rotation();          // uniform over all rotations (unit quaternion)

    std::uint64_t NextBits();  // the raw 64-bit output
    // A uniform integer in [0, bound) without modulo bias; 0 when bound is 0.
    std::uint64_t Below(std::uint64_t bound);
    // The mapping Value() applies to one raw output: its top 24 bits over 2^24 - 1.
    static float UnitFromBits(std::uint64_t bits);
    // lo..hi at t in [0, 1]: exactly lo at 0, exactly hi at 1, never outside the bounds.
    static float Lerp(float lo, float hi, float t);

private:
    std::uint64_t _state[4] = {};
    std::uint64_t _seed = 0;
};

}  // namespace engine
