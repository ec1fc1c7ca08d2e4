// Hit pop-ups: band by damage / 15, scale inside the band's range, back to the pool after a second.
#include "GameplayWorld.h"

namespace gameplaytest {
namespace {

TEST(DamagePopups, BandAndScaleFollowTheDamage) {
    struct Case {
        int value;
        const char* effect;
        float lo, hi;
    };
    // The scale range 1 to 1.5 splits into three equal bands about 0.1667 wide, with inner edges
    // at 1.1667 and 1.3333 (written 1 + 0.5f / 1.5f). The values sit close to the damage
    // thresholds: 10 / 15 = 0.667 still gives the hard effect and 9 / 15 = 0.6 the normal one; 5 /
    // 15 = 0.333 is still normal and 4 / 15 = 0.267 light.
    const float third = 0.5f / 3;
    for (const Case& c :
         {Case{15, "HitHard", 1 + 0.5f / 1.5f, 1.5f}, Case{10, "HitHard", 1 + 0.5f / 1.5f, 1.5f},
          Case{9, "HitNormal", 1 + third, 1 + 0.5f / 1.5f}, Case{5, "HitNormal", 1 + third, 1 + 0.5f / 1.5f},
          Case{4, "HitLight", 1, 1 + third}, Case{0, "HitLight", 1, 1 + third}}) {
        World w;
        w.core.minEmojiScale = 1;
        w.core.maxEmojiScale = 1.5f;
        w.Publish();
        w.Frames(1);
        auto popups = App::Common().Resolve<CDamagePopupInfo>();
        ASSERT_TRUE(popups);
        popups->CreateFloatingText.Execute({c.value, {1, 2, 0}, engine::Color{1, 0, 0, 1}});
        const auto shown = w.Spawned(c.effect);
        ASSERT_EQ(shown.size(), 1u) << c.value;
        const float s = shown[0]->GetTransform().LocalScale().x;
        EXPECT_GE(s, c.lo - 1e-4f) << c.value;
        EXPECT_LE(s, c.hi + 1e-4f) << c.value;
    }
}

TEST(DamagePopups, EachEffectGoesBackOneSecondAfterItsOwnSpawn) {
    World w;
    w.Publish();
    w.Frames(1);
    auto popups = App::Common().Resolve<CDamagePopupInfo>();
    popups->CreateFloatingText.Execute({15, {}, engine::Color{}});
    w.Frames(25);  // 0.5 s
    popups->CreateFloatingText.Execute({15, {}, engine::Color{}});
    EXPECT_EQ(w.Spawned("HitHard").size(), 2u);
    // 25 + 27 frames of 0.02 s make the first effect 1.04 s old and the second only 0.54 s, so
    // exactly one remains.
    w.Frames(27);  // 1.04 s after the first
    EXPECT_EQ(w.Spawned("HitHard").size(), 1u);
    w.Frames(25);
    EXPECT_EQ(w.Spawned("HitHard").size(), 0u);
}

}  // namespace
}  // namespace gameplaytest
