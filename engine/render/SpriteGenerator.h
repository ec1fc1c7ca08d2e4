#pragma once
// Sprites generated from a description: shapes and simple icons rendered from signed distance functions into
// RGBA8 images, with a one-pixel antialiased edge. Every pixel carries the description's colour in RGB (also
// the fully transparent ones), so bilinear filtering never darkens an edge; coverage goes into alpha. Icons
// are drawn in white by default and tinted by the UI.
#include <optional>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/render/Image.h"

namespace engine::render {

enum class SpriteShape { RoundedRect, Circle, Ring, Icon };
enum class IconKind { Check, Cross, Arrow, Star, SoundOn, SoundOff, Vibration, Gear, Lock, Coin };

struct SpriteDesc {
    SpriteShape shape = SpriteShape::RoundedRect;
    IconKind icon = IconKind::Check;
    int width = 64;
    int height = 64;
    float radius = 8;     // corner radius of a rounded rectangle, in pixels
    float thickness = 6;  // ring thickness, in pixels
    Color color = Color::White();
};

// Throws std::invalid_argument when the size is not within 1..4096.
Image GenerateSprite(const SpriteDesc& desc);

// Names as content writes them: "roundedRect", "circle", "ring", "icon"; icons "check", "cross", "arrow",
// "star", "soundOn", "soundOff", "vibration", "gear", "lock", "coin".
std::optional<SpriteShape> SpriteShapeFromName(std::string_view name);
std::optional<IconKind> IconFromName(std::string_view name);

}  // namespace engine::render
