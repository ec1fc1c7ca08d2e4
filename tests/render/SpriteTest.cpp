/*
 * Generates sprites in memory and samples single pixels to check shape, colour and size handling,
 * then sends an image through a PNG file and back. Most checks read only the alpha channel, at
 * points chosen to lie clearly inside or outside a shape. Shapes and icons are also looked up by
 * name, and a failing load has to name its file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/SpriteGenerator.h"

namespace {

using namespace engine;
using namespace engine::render;

uint8_t Alpha(const Image& im, int x, int y) {
    return im.Pixel(x, y)[3];
}

TEST(Sprites, ShapesAreOpaqueInsideClearOutsideSoftAtTheEdge) {
    const Image rr =
        GenerateSprite({.shape = SpriteShape::RoundedRect, .width = 100, .height = 60, .radius = 20});
    EXPECT_EQ(Alpha(rr, 50, 30), 255);
    EXPECT_EQ(Alpha(rr, 0, 30), 255) << "straight sides reach the edge";
    EXPECT_EQ(Alpha(rr, 0, 0), 0) << "rounded corner";
    // Still outside the rounding: the corner's centre is at (20, 20), and the middle of this pixel
    // is about 23 away, more than the radius of 20.
    EXPECT_EQ(Alpha(rr, 3, 3), 0);

    const Image circle = GenerateSprite({.shape = SpriteShape::Circle, .width = 64, .height = 64});
    EXPECT_EQ(Alpha(circle, 32, 32), 255);
    EXPECT_EQ(Alpha(circle, 2, 2), 0);
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        const uint8_t a = Alpha(circle, x, 40);
        // Counts only partly covered pixels; fully clear and fully opaque ones add nothing.
        partial += a > 0 && a < 255 ? 1 : 0;
    }
    EXPECT_GE(partial, 2) << "both edges of a row are antialiased";

    const Image ring =
        GenerateSprite({.shape = SpriteShape::Ring, .width = 64, .height = 64, .thickness = 8});
    EXPECT_EQ(Alpha(ring, 32, 32), 0) << "hollow";
    // A thickness of 8 puts the band between radius 24 and 32 around the centre. This pixel is
    // about 28 away and lies in it; the one at y 14 is about 17 away and lies in the hole.
    EXPECT_EQ(Alpha(ring, 32, 3), 255);
    EXPECT_EQ(Alpha(ring, 32, 14), 0);
}

TEST(Sprites, EveryIconDrawsSomethingInsideItsBox) {
    for (const char* name :
         {"check", "cross", "arrow", "star", "soundOn", "soundOff", "vibration", "gear", "lock", "coin"}) {
        SCOPED_TRACE(name);
        const std::optional<IconKind> icon = IconFromName(name);
        ASSERT_TRUE(icon);
        const Image im =
            GenerateSprite({.shape = SpriteShape::Icon, .icon = *icon, .width = 64, .height = 64});
        int opaque = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                opaque += Alpha(im, x, y) == 255 ? 1 : 0;
            }
        }
        // Between a twentieth and nine tenths of the 4096 pixels must be opaque, so neither a
        // blank icon nor a filled box passes.
        EXPECT_GT(opaque, 64 * 64 / 20);
        EXPECT_LT(opaque, 64 * 64 * 9 / 10);
        EXPECT_EQ(Alpha(im, 0, 0), 0);
    }
    // Icon names are matched with their case, so "gear" is known and "Gear" is not.
    EXPECT_FALSE(IconFromName("Gear"));
    EXPECT_EQ(SpriteShapeFromName("ring"), SpriteShape::Ring);
}

TEST(Sprites, ColourFillsEveryPixelAndSizeIsChecked) {
    const Image im =
        GenerateSprite({.shape = SpriteShape::Circle, .width = 8, .height = 8, .color = {1, 0, 0, 0.5f}});
    EXPECT_EQ(im.Pixel(0, 0)[0], 255)
        << "transparent pixels keep the colour, so filtering never darkens edges";
    // Half of 255 is 127.5, which is rounded up.
    EXPECT_EQ(im.Pixel(4, 4)[3], 128);
    EXPECT_THROW(GenerateSprite({.width = 0}), std::invalid_argument);
}

TEST(Sprites, PngRoundTripAndBadFileError) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wc_sprite_test";
    std::filesystem::create_directories(dir);
    Image im(3, 2);
    im.SetPixel(0, 0, {255, 0, 0, 255});  // bottom-left
    im.SetPixel(2, 1, {0, 0, 255, 128});  // top-right
    SavePng((dir / "a.png").string(), im);
    const Image back = LoadImageFile((dir / "a.png").string());
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.Pixel(0, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(back.Pixel(2, 1), (std::array<uint8_t, 4>{0, 0, 255, 128}));
    // Caught by hand instead of with EXPECT_THROW, because the message itself is checked for the
    // file name.
    try {
        LoadImageFile((dir / "missing.png").string());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
