/*
 * Checks the easing curves at their ends and midpoint against a table, then samples some of them
 * densely to see which leave the 0 to 1 range.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Ease.h"

using engine::Ease;

namespace {
struct EaseCase {
    Ease ease;
    float atHalf;
};

// Values at t = 0.5. InQuad gives 0.5 * 0.5 = 0.25 and OutQuad mirrors it as 1 - 0.25 = 0.75; the
// InOut curves meet at 0.5.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The ends are compared exactly, since a finished tween must land on its target; the
        // midpoint gets a tolerance for rounding.
        EXPECT_EQ(engine::Evaluate(c.ease, 0.f), 0.f);
        EXPECT_EQ(engine::Evaluate(c.ease, 1.f), 1.f);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        // Progress outside the tween is clamped.
        EXPECT_EQ(engine::Evaluate(c.ease, -0.5f), 0.f);
        EXPECT_EQ(engine::Evaluate(c.ease, 1.5f), 1.f);
    }
}

TEST(Ease, BackAndElasticOvershootWhileTheOthersStayInside) {
    // Starts from 0 and 1 and samples t from 0.005 to 0.995, so the result differs from {0, 1}
    // only when a curve overshoots.
    auto range = [](Ease e) {
        float lo = 0, hi = 1;
        for (int i = 1; i < 200; ++i) {
            const float v = engine::Evaluate(e, static_cast<float>(i) / 200);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_LT(range(Ease::InBack).first, -0.05f);
    EXPECT_GT(range(Ease::OutBack).second, 1.05f);
    EXPECT_LT(range(Ease::InOutBack).first, -0.05f);
    EXPECT_GT(range(Ease::InOutBack).second, 1.05f);
    EXPECT_GT(range(Ease::OutElastic).second, 1.1f);
    EXPECT_LT(range(Ease::InElastic).first, -0.1f);
    for (Ease e : {Ease::Linear, Ease::InOutQuad, Ease::OutCubic, Ease::InOutSine, Ease::OutBounce}) {
        EXPECT_GE(range(e).first, 0.f);
        EXPECT_LE(range(e).second, 1.f + 1e-6f);
    }
}
