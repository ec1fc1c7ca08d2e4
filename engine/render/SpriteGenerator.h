#pragma once
// Sprites generated from a description: shapes and simple icons rendered from signed distance functions into
// RGBA8 images, with a one-pixel antialiased edge. Every pixel carries the description's colour in RGB (also
// the fully transparent ones), so bilinear filtering never darkens an edge; coverage goes into alpha. Icons
// are drawn in white by default and tinted by the UI.
//
// Two-colour sprites: an outline (`outline` pixels wide, in `outlineColor`) rings the shape, so a white icon
// reads on any background; an icon may sit on a plate (a rounded rectangle of `radius` or a circle filling
// the sprite, in `plateColor`), drawn at `iconSize` of the plate's size: a button face in one sprite, which
// a tint dims as a whole.
#include <optional>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/render/Image.h"

namespace engine::render {

enum class SpriteShape { RoundedRect, Circle, Ring, Icon };
enum class IconKind { Check, Cross, Arrow, Star, SoundOn, SoundOff, Vibration, Gear, Lock, Coin, Hand };
enum class PlateShape { None, RoundedRect, Circle };

struct SpriteDesc {
    SpriteShape shape = SpriteShape::RoundedRect;
    IconKind icon = IconKind::Check;
    int width = 64;
    int height = 64;
    float radius = 8;     // corner radius of a rounded rectangle, in pixels
    float thickness = 6;  // ring thickness, in pixels
    Color color = Color::White();
    float outline = 0;  // pixels; 0: none
    Color outlineColor = Color::Black();
    PlateShape plate = PlateShape::None;  // icons only
    Color plateColor = Color::White();
    float iconSize = 0.6f;  // the icon's share of the plate
};

// Throws std::invalid_argument when the size is not within 1..4096.
Image GenerateSprite(const SpriteDesc& desc);

// Names as content writes them: "roundedRect", "circle", "ring", "icon"; icons "check", "cross", "arrow",
// "star", "soundOn", "soundOff", "vibration", "gear", "lock", "coin", "hand"; plates "roundedRect",
// "circle".
std::optional<SpriteShape> SpriteShapeFromName(std::string_view name);
std::optional<IconKind> IconFromName(std::string_view name);
std::optional<PlateShape> PlateFromName(std::string_view name);

}  // namespace engine::render
