/*
 * Turns a sprite description into an RGBA image by evaluating a signed distance at every pixel
 * centre. The small shape functions return distances, and Icon combines them in unit space, where
 * min joins shapes and max(a, -b) cuts b out of a. GenerateSprite takes the distance in pixels,
 * converts it to edge coverage, mixes in the outline colour and lays an icon over its plate. The
 * functions at the end map content names to the description's enums.
 */
#include "engine/render/SpriteGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>

namespace engine::render {
namespace {

// Signed distances: negative inside. Icons are authored in a unit square [-1, 1]^2, y up.
float Circle(Vec2 p, float r) {
    return p.Length() - r;
}

float RoundedBox(Vec2 p, Vec2 half, float r) {
    const Vec2 q{std::abs(p.x) - half.x + r, std::abs(p.y) - half.y + r};
    const Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Clamping the projection to 0..1 measures to the nearer end beyond the stroke, which gives round
// caps. a and b must differ, as their squared distance is a divisor.
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(Vec2::Dot(pa, ba) / Vec2::Dot(ba, ba), 0.f, 1.f);
    return (pa - ba * h).Length() - halfWidth;
}

// Finds the nearest edge and, separately, the side: s starts at 1 for outside and flips at each
// edge crossed by a horizontal ray from p. Neighbouring vertices must differ. d is squared until
// the final root.
float Polygon(Vec2 p, std::span<const Vec2> v) {
    float d = Vec2::Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(Vec2::Dot(w, e) / Vec2::Dot(e, e), 0.f, 1.f);
        d = std::min(d, Vec2::Dot(b, b));
        // All true is a crossing of an edge running one way, all false of one running the other
        // way, so either vertex order works. Pairing >= with < keeps a vertex level with p from
        // counting twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// An arc of a circle around `c`, radius r, spanning +-halfAngle around the +x direction.
float Arc(Vec2 p, Vec2 c, float r, float halfAngle, float halfWidth) {
    const Vec2 q = p - c;
    // Inside the wedge the nearest point is on the circle; outside it is one of the two ends,
    // which gives round caps. At the centre atan2 yields 0, so the distance is r - halfWidth.
    if (std::abs(std::atan2(q.y, q.x)) <= halfAngle) {
        return std::abs(q.Length() - r) - halfWidth;
    }
    const Vec2 e1 = c + Vec2{std::cos(halfAngle), std::sin(halfAngle)} * r;
    const Vec2 e2 = c + Vec2{std::cos(halfAngle), -std::sin(halfAngle)} * r;
    return std::min((p - e1).Length(), (p - e2).Length()) - halfWidth;
}

float Speaker(Vec2 p) {
    const Vec2 body[] = {{-0.75f, -0.25f}, {-0.75f, 0.25f}, {-0.4f, 0.25f},
                         {0.f, 0.62f},     {0.f, -0.62f},   {-0.4f, -0.25f}};
    return Polygon(p, body);
}

float Icon(IconKind icon, Vec2 p) {
    switch (icon) {
        case IconKind::Check:
            return std::min(Segment(p, {-0.62f, 0.02f}, {-0.2f, -0.45f}, 0.14f),
                            Segment(p, {-0.2f, -0.45f}, {0.65f, 0.5f}, 0.14f));
        case IconKind::Cross:
            return std::min(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f),
                            Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f));
        case IconKind::Arrow: {
            const Vec2 head[] = {{0.05f, 0.55f}, {0.75f, 0.f}, {0.05f, -0.55f}};
            return std::min(Segment(p, {-0.7f, 0.f}, {0.2f, 0.f}, 0.13f), Polygon(p, head));
        }
        case IconKind::Star: {
            // Ten points 36 degrees apart, tips on even i and notches on odd. The shift by 0.05
            // puts the top tip at 0.87 and the lowest two at about -0.79, nearer to centred.
            std::array<Vec2, 10> v;
            for (int i = 0; i < 10; ++i) {
                const float a = kPi / 2 - static_cast<float>(i) * kPi / 5;
                const float r = (i % 2 == 0) ? 0.92f : 0.4f;
                v[static_cast<size_t>(9 - i)] = {std::cos(a) * r, std::sin(a) * r - 0.05f};
            }
            return Polygon(p, v);
        }
        case IconKind::SoundOn:
            return std::min({Speaker(p), Arc(p, {0.f, 0.f}, 0.38f, kPi / 4, 0.07f),
                             Arc(p, {0.f, 0.f}, 0.68f, kPi / 4, 0.07f)});
        case IconKind::SoundOff:
            return std::min({Speaker(p), Segment(p, {0.25f, -0.3f}, {0.8f, 0.3f}, 0.08f),
                             Segment(p, {0.25f, 0.3f}, {0.8f, -0.3f}, 0.08f)});
        case IconKind::Vibration: {
            const float phone =
                std::max(RoundedBox(p, {0.3f, 0.62f}, 0.1f), -RoundedBox(p, {0.2f, 0.5f}, 0.04f));
            float waves = 1e9f;
            for (float side : {-1.f, 1.f}) {
                const Vec2 a{0.45f * side, 0.3f}, b{0.62f * side, 0.1f}, c{0.45f * side, -0.1f},
                    d{0.62f * side, -0.3f};
                waves = std::min(
                    {waves, Segment(p, a, b, 0.05f), Segment(p, b, c, 0.05f), Segment(p, c, d, 0.05f)});
            }
            return std::min(phone, waves);
        }
        case IconKind::Gear: {
            float d = Circle(p, 0.6f);
            // Turns p by -a instead of the tooth by a, so one box on the +x axis serves all eight.
            // It starts at x 0.5, inside the disc of radius 0.6, leaving no gap.
            for (int i = 0; i < 8; ++i) {
                const float a = static_cast<float>(i) * kPi / 4;
                const Vec2 q{p.x * std::cos(a) + p.y * std::sin(a), -p.x * std::sin(a) + p.y * std::cos(a)};
                d = std::min(d, RoundedBox(q - Vec2{0.7f, 0.f}, {0.2f, 0.13f}, 0.04f));
            }
            return std::max(d, -Circle(p, 0.25f));
        }
        case IconKind::Lock: {
            const float body = RoundedBox(p - Vec2{0.f, -0.3f}, {0.58f, 0.45f}, 0.1f);
            const Vec2 c{0.f, 0.15f};
            // Half a ring, continued by straight legs at the same radius. The body's top edge is
            // at -0.3 + 0.45 = 0.15, so legs reaching down to 0 end inside it.
            const float shackle = p.y >= c.y ? std::abs(Circle(p - c, 0.36f)) - 0.09f
                                             : std::min(Segment(p, {-0.36f, 0.15f}, {-0.36f, 0.f}, 0.09f),
                                                        Segment(p, {0.36f, 0.15f}, {0.36f, 0.f}, 0.09f));
            const float keyhole = std::min(Circle(p - Vec2{0.f, -0.22f}, 0.11f),
                                           Segment(p, {0.f, -0.22f}, {0.f, -0.5f}, 0.05f));
            return std::max(std::min(body, shackle), -keyhole);
        }
        case IconKind::Coin:
            return std::max(Circle(p, 0.92f), -(std::abs(Circle(p, 0.68f)) - 0.06f));
        case IconKind::Hand: {
            // A pointing hand: the index finger up, the other fingers curled on the palm, the thumb out to
            // the left, a cuff at the wrist.
            const float palm = RoundedBox(p - Vec2{0.08f, -0.3f}, {0.4f, 0.34f}, 0.16f);
            const float index = Segment(p, {-0.16f, -0.1f}, {-0.16f, 0.72f}, 0.14f);
            const float curled = std::min({Segment(p, {0.1f, -0.02f}, {0.1f, 0.12f}, 0.13f),
                                           Segment(p, {0.34f, -0.06f}, {0.34f, 0.06f}, 0.12f)});
            const float thumb = Segment(p, {-0.3f, -0.42f}, {-0.6f, -0.08f}, 0.13f);
            const float cuff = RoundedBox(p - Vec2{0.08f, -0.8f}, {0.34f, 0.12f}, 0.04f);
            return std::min({palm, index, curled, thumb, cuff});
        }
    }
    return 1;
}

}  // namespace

Image GenerateSprite(const SpriteDesc& desc) {
    if (desc.width < 1 || desc.height < 1 || desc.width > 4096 || desc.height > 4096) {
        throw std::invalid_argument("sprite size " + std::to_string(desc.width) + "x" +
                                    std::to_string(desc.height) + " is outside 1..4096");
    }
    Image image(desc.width, desc.height);
    const float w = static_cast<float>(desc.width), h = static_cast<float>(desc.height);
    const bool plated = desc.shape == SpriteShape::Icon && desc.plate != PlateShape::None;
    // Unit icon space to pixels; the outline stays inside the sprite.
    const float iconScale = (std::min(w, h) * 0.5f - (plated ? 0.f : std::max(desc.outline, 0.f))) *
                            (plated ? desc.iconSize : 1.f);
    // A radius above half the shorter side cannot fit: 40 on a 64x20 sprite becomes 10, a bar with
    // half-round ends.
    const float radius = std::clamp(desc.radius, 0.f, std::min(w, h) * 0.5f);
    const auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    const auto mix = [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    const float outline = std::max(desc.outline, 0.f);
    for (int y = 0; y < desc.height; ++y) {
        for (int x = 0; x < desc.width; ++x) {
            // Pixel centre relative to the sprite's centre: for width 64, x runs from -31.5 to
            // 31.5. Row 0 is the bottom, as icons have y up.
            const Vec2 p{static_cast<float>(x) + 0.5f - w * 0.5f, static_cast<float>(y) + 0.5f - h * 0.5f};
            float d = 0;  // in pixels
            switch (desc.shape) {
                case SpriteShape::RoundedRect:
                    // Size and radius both shrink by the outline, so growing the shape by it
                    // brings back the sprite's edge and, for a radius no smaller than the outline,
                    // the requested corners. Width 64 with outline 4: 28 + 4 = 32.
                    d = RoundedBox(p, {w * 0.5f - outline, h * 0.5f - outline},
                                   std::max(radius - outline, 0.f));
                    break;
                case SpriteShape::Circle:
                    d = Circle(p, std::min(w, h) * 0.5f - outline);
                    break;
                case SpriteShape::Ring: {
                    // The band is centred on a middle radius: size 64 and thickness 6 without
                    // outline give 32 - 3 = 29, a ring from 26 to 32.
                    const float t = std::max(desc.thickness, 1.f);
                    d = std::abs(Circle(p, std::min(w, h) * 0.5f - outline - t * 0.5f)) - t * 0.5f;
                    break;
                }
                case SpriteShape::Icon:
                    // Scaling back turns the distance into pixels, so the soft edge stays one
                    // pixel wide at any icon size.
                    d = Icon(desc.icon, p / iconScale) * iconScale;
                    break;
            }
            // The shape in its colour, ringed by the outline.
            const float inner = std::clamp(0.5f - d, 0.f, 1.f);
            Color c = desc.color;
            float coverage = inner;
            if (outline > 0) {
                // The outer edge is the same distance moved out by `outline`. With outline 4, d =
                // 2 gives inner 0 and coverage 1, pure outline colour; d = 0 gives inner 0.5, an
                // even mix. The test on coverage avoids 0 / 0.
                coverage = std::clamp(0.5f - (d - outline), 0.f, 1.f);
                c = mix(desc.outlineColor, desc.color, coverage > 0 ? inner / coverage : 1.f);
            }
            c.a *= coverage;
            if (plated) {
                const float pd = desc.plate == PlateShape::Circle
                                     ? Circle(p, std::min(w, h) * 0.5f)
                                     : RoundedBox(p, {w * 0.5f, h * 0.5f}, radius);
                Color under = desc.plateColor;
                under.a *= std::clamp(0.5f - pd, 0.f, 1.f);
                // The icon over the plate ("over" compositing, straight alpha).
                const float a = c.a + under.a * (1 - c.a);
                // Colours are weighted by alpha and divided by the total to get straight alpha
                // back, so a total of 0 needs its own branch, which keeps the plate's RGB.
                if (a > 0) {
                    c = {(c.r * c.a + under.r * under.a * (1 - c.a)) / a,
                         (c.g * c.a + under.g * under.a * (1 - c.a)) / a,
                         (c.b * c.a + under.b * under.a * (1 - c.a)) / a, a};
                } else {
                    c = {desc.plateColor.r, desc.plateColor.g, desc.plateColor.b, 0};
                }
            } else if (c.a <= 0) {
                c = {desc.color.r, desc.color.g, desc.color.b, 0};  // transparent pixels keep the colour
            }
            image.SetPixel(x, y, {channel(c.r), channel(c.g), channel(c.b), channel(c.a)});
        }
    }
    return image;
}

std::optional<SpriteShape> SpriteShapeFromName(std::string_view name) {
    constexpr std::pair<std::string_view, SpriteShape> kNames[] = {{"roundedRect", SpriteShape::RoundedRect},
                                                                   {"circle", SpriteShape::Circle},
                                                                   {"ring", SpriteShape::Ring},
                                                                   {"icon", SpriteShape::Icon}};
    for (const auto& [n, s] : kNames) {
        if (n == name) {
            return s;
        }
    }
    return std::nullopt;
}

std::optional<IconKind> IconFromName(std::string_view name) {
    constexpr std::pair<std::string_view, IconKind> kNames[] = {
        {"check", IconKind::Check},         {"cross", IconKind::Cross},     {"arrow", IconKind::Arrow},
        {"star", IconKind::Star},           {"soundOn", IconKind::SoundOn}, {"soundOff", IconKind::SoundOff},
        {"vibration", IconKind::Vibration}, {"gear", IconKind::Gear},       {"lock", IconKind::Lock},
        {"coin", IconKind::Coin},           {"hand", IconKind::Hand}};
    for (const auto& [n, i] : kNames) {
        if (n == name) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace engine::render

namespace engine::render {

// PlateShape::None has no name here, so "none" gives nullopt like any unknown text.
std::optional<PlateShape> PlateFromName(std::string_view name) {
    if (name == "roundedRect") {
        return PlateShape::RoundedRect;
    }
    if (name == "circle") {
        return PlateShape::Circle;
    }
    return std::nullopt;
}

}  // namespace engine::render
