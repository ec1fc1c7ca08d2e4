/*
 * Registers a font atlas, two generated sprites and three meshes once, then rebuilds a whole frame
 * from them for a given time. Fill keeps no animation state: poses, sparks and the dial's fill are
 * computed from the time, so equal arguments give the same draw list. The bodies point at
 * materials the scene owns, so the two vectors must stay together.
 */
#include "engine/backends/sdl/DemoScene.h"

#include <cmath>

#include "engine/render/Primitives.h"
#include "engine/render/SpriteGenerator.h"

namespace engine::sdl {

using render::Material;

DemoScene::DemoScene(render::RenderAssets& assets)
    : atlas_(render::GlyphAtlas::FromFile(render::GlyphAtlas::kDefaultFont, 48)) {
    atlasTexture_ = assets.AddImage(atlas_.AtlasImage());
    panel_ = assets.AddImage(render::GenerateSprite(
        {.shape = render::SpriteShape::RoundedRect, .width = 200, .height = 96, .radius = 20}));
    dial_ = assets.AddImage(
        render::GenerateSprite({.shape = render::SpriteShape::Circle, .width = 96, .height = 96}));
    cube_ = assets.AddMesh(render::MakeCube());
    sphere_ = assets.AddMesh(render::MakeSphere());
    capsule_ = assets.AddMesh(render::MakeCapsule());

    // Six materials are added below, and the references taken to them hold only while the vector
    // does not reallocate, so a ninth would need a larger reserve.
    materials_.reserve(8);  // bodies point into this vector
    const auto lit = [&](const char* name, Color c) -> Material& {
        Material& m = materials_.emplace_back(name, "Lit");
        m.SetColor("_Color", c);
        return m;
    };
    const Material& red = lit("Red", {0.9f, 0.1f, 0.08f});
    const Material& ground = lit("Ground", {0.35f, 0.75f, 0.45f});
    const Material& blue = lit("Blue", {0.2f, 0.45f, 0.95f});
    const Material& yellow = lit("Yellow", {1.f, 0.8f, 0.15f});
    Material& twoTone = lit("Enemy", {0.95f, 0.45f, 0.2f});
    // Merely having a _Color2 property is what makes the GL renderer draw a material in two tones.
    twoTone.SetColor("_Color2", {0.55f, 0.2f, 0.7f});
    Material& glow = materials_.emplace_back("Glow", "Glow");
    glow.SetColor("_Color", {0.3f, 0.9f, 0.9f});
    glow.SetColor("_EmissionColor", {0.1f, 0.35f, 0.35f});

    bodies_ = {
        {cube_, {0, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, {0, 35, 0}, &red},
        {cube_, {0, -0.1f, 0}, {14, 0.2f, 14}, {}, &ground},
        {sphere_, {-2.6f, 0.6f, 0.5f}, {1.2f, 1.2f, 1.2f}, {}, &blue},
        {sphere_, {2.6f, 0.45f, 1.5f}, {0.9f, 0.9f, 0.9f}, {}, &yellow},
        {capsule_, {-1.6f, 0.9f, 3.f}, {0.8f, 0.8f, 0.8f}, {0, 0, 20}, &twoTone},
        {capsule_, {1.8f, 0.9f, 3.5f}, {0.8f, 0.8f, 0.8f}, {}, &glow},
    };
}

render::Rect DemoScene::PanelRect(int, int height) {
    // The origin is bottom left, so the top margin is subtracted from the height: at 960 the panel
    // spans 848 to 944.
    return {16, static_cast<float>(height) - 16 - 96, 200, 96};
}

render::Rect DemoScene::DialRect(int width, int height) {
    return {static_cast<float>(width) - 16 - 96, static_cast<float>(height) - 16 - 96, 96, 96};
}

render::Rect DemoScene::TitleRect(int width, int height) {
    return {0, static_cast<float>(height) * 0.7f, static_cast<float>(width), 80};
}

void DemoScene::Fill(render::RenderFrame& frame, int width, int height, float time) {
    frame.Reset();
    frame.screenSize = {static_cast<float>(width), static_cast<float>(height)};
    render::CameraPass& camera = frame.AddCamera();
    camera.background = {0.55f, 0.78f, 0.95f, 1};
    const Vec3 eye{0, 3.2f, -11}, target{0, 0.7f, 0};
    // The view matrix is the inverse of the camera's own placement. The aspect ratio below needs a
    // height above 0.
    camera.view = Mat4::TRS(eye, Quat::LookRotation(target - eye), Vec3::One()).Inverse();
    camera.projection =
        Mat4::Perspective(40, static_cast<float>(width) / static_cast<float>(height), 0.1f, 100);
    camera.light.direction = Vec3{0.4f, -1, 0.6f}.Normalized();
    for (const Body& b : bodies_) {
        render::MeshDraw& draw = camera.meshes.emplace_back();
        draw.mesh = b.mesh;
        // Each body starts turned 25 degrees about y: the red cube, spinning at 35 degrees per
        // second, stands at 95 after two seconds.
        draw.model = Mat4::TRS(b.position, Quat::Euler(b.spin * time + Vec3{0, 25, 0}), b.scale);
        draw.AddMaterial(b.material);
    }
    for (int i = 0; i < 12; ++i) {  // sparks orbiting the cube
        // 0.5236 radians is a twelfth of a turn, so the 12 sparks are evenly spaced; at 1.5
        // radians per second a lap takes about 4.2 s.
        const float a = time * 1.5f + static_cast<float>(i) * 0.5236f;
        camera.particles.push_back(
            {.position = {std::cos(a) * 1.6f, 1.8f + 0.3f * std::sin(a * 2), std::sin(a) * 1.6f},
             .size = 0.35f,
             .color = {1, 0.85f, 0.3f, 0.9f},
             .blend = render::ParticleBlend::Additive});
    }

    render::Canvas& ui = frame.AddCanvas(0);
    ui.quads.push_back({.rect = PanelRect(width, height), .color = {1, 1, 1, 0.85f}});
    ui.quads.back().texture = panel_;
    render::UiQuad dial{.rect = DialRect(width, height), .texture = dial_, .color = {1, 0.55f, 0.1f, 1}};
    dial.fill = render::FillMethod::Radial360;
    // Swings between 0.4 and 1.0 of the full circle.
    dial.fillAmount = 0.7f + 0.3f * std::sin(time);
    ui.quads.push_back(dial);
    render::TextStyle style;
    style.fontSize = 56;
    style.horizontal = render::HAlign::Center;
    style.vertical = render::VAlign::Middle;
    style.color = Color::White();
    render::LayoutText(atlas_, "Wobble<color=#FFD040>crash</color>", TitleRect(width, height), style, title_);
    // Appended last, so the title draws over the panel and dial where they meet.
    render::AppendText(ui.quads, title_, atlasTexture_);
}

}  // namespace engine::sdl
