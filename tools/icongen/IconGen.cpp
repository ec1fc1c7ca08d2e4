// Draws the application icon with the sprite generator and writes it as PNG files, so no icon bitmaps live
// in the repository:
//   wc_icongen OUT_DIR   ->  OUT_DIR/<size>x<size>/apps/<id>.png for 64, 128 and 256 pixels
// (OUT_DIR is a hicolor theme folder: build/icons/hicolor, installed as <prefix>/share/icons/hicolor).
// The picture matches dist/<id>.svg: a violet rounded square, an orange platform and a white ball over it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/SpriteGenerator.h"

namespace {

using engine::Color;
using engine::render::Image;
using engine::render::SpriteDesc;
using engine::render::SpriteShape;

constexpr const char* kAppId = "org.wobblecrash.Wobblecrash";

// Lays `top` over `base` (straight alpha) with its bottom-left corner at x, y.
void Over(Image& base, const Image& top, int x, int y) {
    for (int ty = 0; ty < top.height; ++ty) {
        for (int tx = 0; tx < top.width; ++tx) {
            const int bx = x + tx, by = y + ty;
            if (bx < 0 || by < 0 || bx >= base.width || by >= base.height)
                continue;
            const auto t = top.Pixel(tx, ty);
            const auto b = base.Pixel(bx, by);
            const float ta = t[3] / 255.f, ba = b[3] / 255.f;
            const float oa = ta + ba * (1 - ta);
            std::array<uint8_t, 4> out{0, 0, 0, 0};
            if (oa > 0) {
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<uint8_t>((t[c] * ta + b[c] * ba * (1 - ta)) / oa + 0.5f);
                out[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
            }
            base.SetPixel(bx, by, out);
        }
    }
}

Image Shape(SpriteShape shape, int w, int h, float radius, Color color) {
    SpriteDesc d;
    d.shape = shape;
    d.width = w;
    d.height = h;
    d.radius = radius;
    d.color = color;
    return engine::render::GenerateSprite(d);
}

// All measures are fractions of the icon's size (the SVG's 256-unit box).
Image DrawIcon(int size) {
    const auto px = [size](float units) { return static_cast<int>(units * size / 256.f + 0.5f); };
    Image icon = Shape(SpriteShape::RoundedRect, size, size, px(48), Color(0.56f, 0.44f, 0.95f));
    // Platform: 160 x 28 units, centred, 40 units above the bottom.
    Over(icon, Shape(SpriteShape::RoundedRect, px(160), px(28), px(14), Color(1.f, 0.58f, 0.2f)), px(48),
         px(40));
    // Ball: 72 units across, centred, resting above the platform.
    Over(icon, Shape(SpriteShape::Circle, px(72), px(72), 0, Color(1.f, 1.f, 1.f)), px(92), px(120));
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wc_icongen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    try {
        for (const int size : {64, 128, 256}) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            std::filesystem::create_directories(out / folder / "apps");
            engine::render::SavePng((out / folder / "apps" / (std::string(kAppId) + ".png")).string(),
                                    DrawIcon(size));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wc_icongen: %s\n", e.what());
        return 1;
    }
    return 0;
}
