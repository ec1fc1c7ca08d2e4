// Colour and sprite maps.
#include "gui/maps/ColorsMap.h"
#include "gui/maps/SpritesMap.h"
#include "tests/gui/GuiFixture.h"

namespace guitest {
namespace {

// Adds nothing to the fixture; the name groups the tests of the two maps.
class MapsTest : public GuiFixture {};

TEST_F(MapsTest, FirstEntryWinsAndMissesAreLoggedWithTheirDefault) {
    auto& colors = rt.CreateObject("Colors").AddComponent<Orvel::UI::ColorsMap>();
    // The same key twice with different green values, 0.8 and 0, so the lookup shows which entry
    // won.
    colors._colorsMap = {{"gold", {1, 0.8f, 0, 1}}, {"gold", {0, 0, 1, 1}}};
    EXPECT_EQ(colors["gold"].g, 0.8f);
    // The lookup misses, so the default passed in comes back with its green of 1.
    EXPECT_EQ(colors.GetColor("Gold", Color{0, 1, 0, 1}).g, 1) << "keys are case-sensitive";
    EXPECT_TRUE(Logged("No color with key: Gold"));
    EXPECT_EQ(colors["none"].r, 1) << "white without a default";

    auto& sprites = rt.CreateObject("Sprites").AddComponent<Orvel::UI::SpritesMap>();
    sprites._spritesMap = {{"coin", "sprites/coin"}, {"coin", "sprites/other"}};
    EXPECT_EQ(sprites["coin"], "sprites/coin");
    // A missing sprite gives an empty path, so callers must handle that.
    EXPECT_EQ(sprites["gem"], "");
    EXPECT_TRUE(Logged("No sprite with key: gem"));
}

}  // namespace
}  // namespace guitest
