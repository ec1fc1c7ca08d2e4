/*
 * Lays out a fixed mix of drawable kinds in one call: meshes, particles, and canvases both on the
 * screen and in the world. The world objects come first, then the GUI, whose boxes are placed
 * through one shared helper. A running count links the parts of the screen GUI: each adds to it,
 * and the popup's text lines make up whatever is left to the total. There is no size parameter and
 * nothing random, so each build gives the same content.
 */
#pragma once
// The frame-building workload shared by bench/render_frame.cpp and the warm-frame allocation test: a camera
// and a light, 20 ragdolls of 11 capsules, 50 balls, a burst of sparks, and a full GUI screen of 30 elements
// (panels, buttons, a radial timer, a health bar canvas in the world, texts with colour runs).
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteGenerator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace wc_bench {

// Pins a box by its lower-left corner, so x and y are offsets from the corner of whichever parent
// the object has. The object must have been created with a RectTransform, because the pointer from
// RectOf is used directly.
inline engine::ui::RectTransform& PlaceBox(engine::SceneObject& o, float x, float y, float w, float h) {
    auto* rect = engine::ui::RectOf(o);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({w, h});
    rect->SetAnchoredPosition({x, y});
    return *rect;
}

inline void BuildRenderFrameScene(engine::Runtime& rt) {
    using namespace engine;
    using namespace engine::render;
    SceneObject& camObject = rt.CreateObject("Main Camera");
    camObject.GetTransform().SetPosition({0, 6, -18});
    camObject.GetTransform().SetRotation(Quat::LookRotation(Vec3{0, 1, 0} - Vec3{0, 6, -18}));
    camObject.AddComponent<Camera>().SetMain(true);
    rt.CreateObject("Sun").AddComponent<Light>();

    auto body = std::make_shared<Material>("Body", "Lit");
    body->SetColor("_Color2", {0.3f, 0.5f, 0.9f, 1});
    auto ball = std::make_shared<Material>("Ball", "Glow");
    for (int r = 0; r < 20; ++r) {
        SceneObject& ragdoll = rt.CreateObject("Ragdoll");
        // Five to a row along x, with rows going back along z by integer division: r = 7 gives x =
        // 2 * 3 - 6 = 0 and z = 1 * 3 = 3.
        ragdoll.GetTransform().SetPosition(
            {static_cast<float>(r % 5) * 3 - 6, 0, static_cast<float>(r / 5) * 3});
        for (int p = 0; p < 11; ++p) {
            SceneObject& part = rt.CreateObject("Part", &ragdoll);
            // The parts stand in a plain column above the root, from 0 up to 3 in steps of 0.3.
            part.GetTransform().SetLocalPosition({0, static_cast<float>(p) * 0.3f, 0});
            MeshRenderer& mr = part.AddComponent<MeshRenderer>();
            mr.SetPrimitive(PrimitiveType::Capsule);
            mr.SetSharedMaterial(body);
        }
    }
    for (int b = 0; b < 50; ++b) {
        SceneObject& o = rt.CreateObject("Ball");
        // Ten to a row, five rows upwards from y = 4: b = 23 gives x = 3 - 5 = -2 and y = 4 + 2 =
        // 6.
        o.GetTransform().SetPosition({static_cast<float>(b % 10) - 5, 4 + static_cast<float>(b / 10), 0});
        o.GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
        MeshRenderer& mr = o.AddComponent<MeshRenderer>();
        mr.SetPrimitive(PrimitiveType::Sphere);
        mr.SetSharedMaterial(ball);
    }
    SceneObject& sparks = rt.CreateObject("Sparks");
    fx::ParticleSettings s;
    // The cap, not the rate, sets the load: 200 particles a second reach 64 after about 0.32 s,
    // well within their lifetime of 1.
    s.maxParticles = 64;
    s.rateOverTime = 200;
    s.startLifetime = {1, 1};
    sparks.AddComponent<fx::ParticleSystem>().SetSettings(s);
    sparks.AddComponent<ParticleSystemRenderer>().SetMaterial(
        std::make_shared<Material>("Sparks", "ParticlesAdditive"));

    // The GUI: 30 elements on one overlay canvas, a nested popup canvas above it, a health bar in the world.
    auto panel = std::make_shared<const Sprite>(Sprite{"panel", GenerateSprite({})});
    auto circle =
        std::make_shared<const Sprite>(Sprite{"circle", GenerateSprite({.shape = SpriteShape::Circle})});
    SceneObject& canvasObject = rt.CreateObject<ui::RectTransform>("Hud");
    canvasObject.AddComponent<ui::Canvas>();
    // Counts the elements under the overlay canvas, the popup and its lines included; the loop
    // that adds the lines depends on it, so a new element must increase it too.
    int elements = 0;
    for (int i = 0; i < 8; ++i, ++elements) {  // score panels
        SceneObject& o = rt.CreateObject<ui::RectTransform>("Panel", &canvasObject);
        PlaceBox(o, 10 + static_cast<float>(i % 4) * 130, 800 + static_cast<float>(i / 4) * 70, 120, 60);
        o.AddComponent<ui::Image>().SetSprite(panel);
    }
    for (int i = 0; i < 8; ++i, ++elements) {  // labels
        SceneObject& o = rt.CreateObject<ui::RectTransform>("Label", &canvasObject);
        // Same formula as the panels, so label i lies exactly on panel i; for i = 5 both are at
        // (140, 870). Change the two together.
        PlaceBox(o, 10 + static_cast<float>(i % 4) * 130, 800 + static_cast<float>(i / 4) * 70, 120, 60);
        auto& t = o.AddComponent<ui::Text>();
        t.SetText("<color=#ffcc00>" + std::to_string(i * 125) + "</color> pts");
        t.SetFontSize(24);
        t.SetAlignment(ui::TextAnchor::MiddleCenter);
    }
    for (int i = 0; i < 6; ++i, ++elements) {  // buttons
        SceneObject& o = rt.CreateObject<ui::RectTransform>("Button", &canvasObject);
        // Three to a row with a gap of 10 each way: i = 4 gives x = 20 + 170 = 190 and y = 20 + 90
        // = 110.
        PlaceBox(o, 20 + static_cast<float>(i % 3) * 170, 20 + static_cast<float>(i / 3) * 90, 160, 80);
        o.AddComponent<ui::Image>().SetSprite(panel);
        o.AddComponent<ui::Button>();
    }
    SceneObject& timer = rt.CreateObject<ui::RectTransform>("Timer", &canvasObject);
    PlaceBox(timer, 400, 600, 100, 100);
    auto& fill = timer.AddComponent<ui::Image>();
    fill.SetSprite(circle);
    fill.SetType(ui::ImageType::Filled);
    // The fill method stays at the image's default here, unlike the health bar below, which asks
    // for a horizontal one.
    fill.SetFillAmount(0.6f);
    ++elements;
    SceneObject& popup = rt.CreateObject<ui::RectTransform>("Popup", &canvasObject);
    PlaceBox(popup, 70, 300, 400, 300);
    auto& popupCanvas = popup.AddComponent<ui::Canvas>();
    // A nested canvas needs the override for its own sorting order to count; without it the popup
    // would sort with its parent canvas.
    popupCanvas.SetOverrideSorting(true);
    popupCanvas.SetSortingOrder(10);
    popup.AddComponent<ui::CanvasGroup>().SetAlpha(0.8f);
    popup.AddComponent<ui::Image>().SetSprite(panel);
    ++elements;
    // Tops the count up to 30. Eight panels, eight labels, six buttons, the timer and the popup
    // make 24, so six lines follow. Their count runs from 24 to 29, and modulo 6 turns that into
    // rows 0 to 5, at y = 20 to 245 inside the popup's height of 300. More than six lines would
    // start to overlap.
    while (elements < 30) {
        SceneObject& o = rt.CreateObject<ui::RectTransform>("Line", &popup);
        PlaceBox(o, 20, 20 + static_cast<float>(elements % 6) * 45, 360, 40);
        o.AddComponent<ui::Text>().SetText("Level complete!");
        ++elements;
    }
    SceneObject& bar = rt.CreateObject<ui::RectTransform>("HealthBar");
    bar.AddComponent<ui::Canvas>().SetRenderMode(ui::RenderMode::WorldSpace);
    bar.GetTransform().SetPosition({0, 3, 0});
    bar.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    ui::RectOf(bar)->SetSizeDelta({100, 16});
    SceneObject& barFill = rt.CreateObject<ui::RectTransform>("Fill", &bar);
    // Repeats the bar's own 100 by 16 instead of stretching to it, so a change to the bar's size
    // must be made here as well.
    PlaceBox(barFill, 0, 0, 100, 16);
    auto& barImage = barFill.AddComponent<ui::Image>();
    barImage.SetColor({0.9f, 0.1f, 0.1f, 1});
    barImage.SetType(ui::ImageType::Filled);
    barImage.SetFillMethod(ui::FillMethod::Horizontal);
    barImage.SetFillAmount(0.7f);
}

}  // namespace wc_bench
