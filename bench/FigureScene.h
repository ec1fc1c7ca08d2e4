/*
 * Fills a runtime with a repeatable scene in a single call: camera and light first, then the
 * arena, the figures, the balls and the HUD. Positions and bar fills come from loop indices and
 * literals, with nothing random, so the same count gives the same objects in the same order. Two
 * local helpers carry the repetition, one for standalone meshes and one for HUD boxes, while each
 * figure is a small tree built inline under its own root.
 */
#pragma once
// A crowded level for the renderer: an arena (backdrop, floor, walls, the platform and its two ends),
// `figures` ragdoll figures of 11 capsules sharing one two-tone body material, each with a world-space health
// bar, 10 balls, and a small HUD (a panel, two labels, a progress bar). Shared by bench/render_frame.cpp (the
// draw list, headless) and bench/render_window.cpp (the same scene drawn in a window).
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteGenerator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace wc_bench {

// The object count grows linearly: 25 fixed objects plus 15 per figure (the root, 11 capsules, the
// bar and its two layers), so 8 figures give 145. A zero or negative count skips the figure loop
// and still builds the rest.
inline void BuildFigureScene(engine::Runtime& rt, int figures) {
    using namespace engine;
    using namespace engine::render;
    SceneObject& camObject = rt.CreateObject("Main Camera");
    camObject.GetTransform().SetPosition({0, 6, -22});
    // The view direction is target minus eye, here (0, -3, 22), so the eye must match the position
    // set above.
    camObject.GetTransform().SetRotation(Quat::LookRotation(Vec3{0, 3, 0} - Vec3{0, 6, -22}));
    Camera& camera = camObject.AddComponent<Camera>();
    camera.SetMain(true);
    rt.CreateObject("Sun").AddComponent<Light>();

    // Objects made here have no parent, so the position and the scale are world values. The
    // material comes in as a shared pointer, which lets the floor and both walls use one instance.
    const auto piece = [&](const char* name, PrimitiveType type, Vec3 position, Vec3 scale,
                           const std::shared_ptr<Material>& material) {
        SceneObject& o = rt.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalScale(scale);
        MeshRenderer& mr = o.AddComponent<MeshRenderer>();
        mr.SetPrimitive(type);
        mr.SetSharedMaterial(material);
    };
    auto backdrop = std::make_shared<Material>("Backdrop", "Unlit");
    backdrop->SetColor("_Color", {0.72f, 0.95f, 0.86f, 1});
    auto wall = std::make_shared<Material>("Wall", "Lit");
    wall->SetColor("_Color", {0.55f, 0.6f, 0.7f, 1});
    auto platform = std::make_shared<Material>("Platform", "Lit");
    platform->SetColor("_Color", {0.2f, 0.7f, 0.9f, 1});
    auto platformSide = std::make_shared<Material>("PlatformSide", "Lit");
    platformSide->SetColor("_Color", {0.9f, 0.8f, 0.2f, 1});
    piece("Backdrop", PrimitiveType::Cube, {0, 6, 3}, {30, 20, 0.2f}, backdrop);
    piece("Floor", PrimitiveType::Cube, {0, -0.5f, 0}, {22, 1, 6}, wall);
    piece("WallL", PrimitiveType::Cube, {-11, 5, 0}, {1, 12, 6}, wall);
    piece("WallR", PrimitiveType::Cube, {11, 5, 0}, {1, 12, 6}, wall);
    piece("Platform", PrimitiveType::Cube, {0, 0.5f, -2}, {3, 0.4f, 1}, platform);
    // The ends butt against the platform: with a cube one unit wide, the platform's edge is at 1.5
    // and an end 0.5 wide centred at 1.75 runs from 1.5 to 2. Widening the platform means moving
    // both ends.
    piece("PlatformL", PrimitiveType::Cube, {-1.75f, 0.5f, -2}, {0.5f, 0.4f, 1}, platformSide);
    piece("PlatformR", PrimitiveType::Cube, {1.75f, 0.5f, -2}, {0.5f, 0.4f, 1}, platformSide);

    // Created before the loop so that each capsule gets the same instance; a colour changed here
    // reaches every figure.
    auto body = std::make_shared<Material>("Body", "Lit");
    body->SetColor("_Color", {0.96f, 0.45f, 0.22f, 1});
    body->SetColor("_Color2", {1.f, 0.32f, 0.12f, 1});
    body->SetColor("_EmissionColor", {0.25f, 0.06f, 0, 1});
    // Bones of a standing figure: position and scale of each capsule, hips first.
    struct Bone {
        Vec3 at, scale;
    };
    // Offsets from the figure's root, which lies at foot level. After the hips, chest and head
    // come the arms at x = -0.4 and 0.4, then the legs at x = -0.15 and 0.15, each limb listed
    // from the top down.
    const Bone bones[11] = {
        {{0, 1.0f, 0}, {0.5f, 0.3f, 0.4f}},         {{0, 1.45f, 0}, {0.55f, 0.35f, 0.4f}},
        {{0, 1.95f, 0}, {0.35f, 0.2f, 0.35f}},      {{-0.4f, 1.5f, 0}, {0.18f, 0.25f, 0.18f}},
        {{-0.4f, 1.1f, 0}, {0.16f, 0.22f, 0.16f}},  {{0.4f, 1.5f, 0}, {0.18f, 0.25f, 0.18f}},
        {{0.4f, 1.1f, 0}, {0.16f, 0.22f, 0.16f}},   {{-0.15f, 0.6f, 0}, {0.2f, 0.25f, 0.2f}},
        {{-0.15f, 0.2f, 0}, {0.18f, 0.22f, 0.18f}}, {{0.15f, 0.6f, 0}, {0.2f, 0.25f, 0.2f}},
        {{0.15f, 0.2f, 0}, {0.18f, 0.22f, 0.18f}}};
    for (int f = 0; f < figures; ++f) {
        SceneObject& figure = rt.CreateObject("Figure");
        // Eight figures to a row, rows stacked upwards by integer division, depth cycling through
        // three values. For f = 10: x = 2 * 2.4 - 8.4 = -3.6, y = 1 * 2.3 = 2.3, z = 1 * 0.4 =
        // 0.4. Columns run from -8.4 to 8.4, between the walls at -11 and 11.
        figure.GetTransform().SetPosition({static_cast<float>(f % 8) * 2.4f - 8.4f,
                                           static_cast<float>(f / 8) * 2.3f,
                                           static_cast<float>(f % 3) * 0.4f});
        for (const Bone& b : bones) {
            SceneObject& part = rt.CreateObject("Mesh", &figure);
            // Must be local: the same table serves each figure, and world positions would pile all
            // of them onto one spot.
            part.GetTransform().SetLocalPosition(b.at);
            part.GetTransform().SetLocalScale(b.scale);
            MeshRenderer& mr = part.AddComponent<MeshRenderer>();
            mr.SetPrimitive(PrimitiveType::Capsule);
            mr.SetSharedMaterial(body);
        }
        // The health bar: a back and a fill on a world-space canvas above the head.
        SceneObject& bar = rt.CreateObject<ui::RectTransform>("HealthBar", &figure);
        bar.AddComponent<ui::Canvas>().SetRenderMode(ui::RenderMode::WorldSpace);
        bar.GetTransform().SetLocalPosition({0, 2.4f, 0});
        // Shrinks canvas units to a hundredth, so the 100 by 14 rectangle below measures 1 by 0.14
        // in the world.
        bar.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
        ui::RectOf(bar)->SetSizeDelta({100, 14});
        for (int layer = 0; layer < 2; ++layer) {
            SceneObject& o = rt.CreateObject<ui::RectTransform>(layer == 0 ? "Back" : "Fill", &bar);
            auto* rect = ui::RectOf(o);
            // Anchors at opposite corners with a zero size delta stretch the layer over the whole
            // bar, so resizing the bar resizes both layers.
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetSizeDelta({0, 0});
            auto& image = o.AddComponent<ui::Image>();
            if (layer == 0) {
                image.SetColor({0.1f, 0.1f, 0.1f, 0.7f});
            } else {
                image.SetColor({0.9f, 0.1f, 0.1f, 1});
                image.SetType(ui::ImageType::Filled);
                image.SetFillMethod(ui::FillMethod::Horizontal);
                // Cycles through seven levels from 0.3 to 0.9, so neighbouring bars differ; f = 9
                // gives 0.3 + 2 * 0.1 = 0.5.
                image.SetFillAmount(0.3f + static_cast<float>(f % 7) * 0.1f);
            }
        }
    }
    auto ball = std::make_shared<Material>("Ball", "Lit");
    ball->SetColor("_Color", {1, 0.86f, 0.2f, 1});
    ball->SetColor("_EmissionColor", {0.2f, 0.15f, 0, 1});
    for (int b = 0; b < 10; ++b) {
        // x climbs in steps of 1.7 from -7.6 to 7.7 while the height cycles through 8.5, 9.5 and
        // 10.5; ball 4 sits at (-0.8, 9.5, -1).
        piece("Ball", PrimitiveType::Sphere,
              {static_cast<float>(b) * 1.7f - 7.6f, 8.5f + static_cast<float>(b % 3), -1}, {0.5f, 0.5f, 0.5f},
              ball);
    }

    // The HUD: a panel across the top with the level and the money, a progress bar under it.
    auto panel = std::make_shared<const Sprite>(Sprite{"panel", GenerateSprite({})});
    SceneObject& hud = rt.CreateObject<ui::RectTransform>("Hud");
    hud.AddComponent<ui::Canvas>();
    // Zero anchors and pivot make x and y the offset from the canvas's lower-left corner to the
    // box's own. The object is returned so that the caller can add its graphic or text.
    const auto box = [&](const char* name, float x, float y, float w, float h) -> SceneObject& {
        SceneObject& o = rt.CreateObject<ui::RectTransform>(name, &hud);
        auto* rect = ui::RectOf(o);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({w, h});
        rect->SetAnchoredPosition({x, y});
        return o;
    };
    box("TopPanel", 10, 880, 520, 70).AddComponent<ui::Image>().SetSprite(panel);
    auto& level = box("Level", 20, 885, 240, 60).AddComponent<ui::Text>();
    level.SetText("Level 12");
    level.SetFontSize(32);
    auto& money = box("Money", 280, 885, 240, 60).AddComponent<ui::Text>();
    money.SetText("<color=#ffcc00>1250</color> $");
    money.SetFontSize(32);
    box("ProgressBack", 70, 850, 400, 16).AddComponent<ui::Image>().SetColor({0.1f, 0.1f, 0.1f, 0.6f});
    // Same rectangle as ProgressBack, so the two must change together; at 0.4 the fill covers 160
    // of the 400 units.
    auto& progress = box("Progress", 70, 850, 400, 16).AddComponent<ui::Image>();
    progress.SetColor({0.3f, 0.9f, 0.4f, 1});
    progress.SetType(ui::ImageType::Filled);
    progress.SetFillMethod(ui::FillMethod::Horizontal);
    progress.SetFillAmount(0.4f);
}

}  // namespace wc_bench
