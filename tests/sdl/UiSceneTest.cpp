// A scene built from components with UI (a sprite image in the corner, a radial fill, a text, a canvas group
// at half alpha over an image, a world-space health bar) drawn by the GL renderer under Xvfb: pixels at
// known places, the frame time and peak memory.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/Demo.h"
#include "engine/backends/sdl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteGenerator.h"
#include "engine/render/UiRendering.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::render;

// Anchors and pivot all sit at the parent's lower left corner, so x and y are the distance from
// that corner to the box's own and w and h are its plain size. The returned image belongs to the
// new object; callers use it to add a sprite or a fill.
ui::Image& AddBox(Runtime& rt, SceneObject& parent, float x, float y, float w, float h, Color color) {
    SceneObject& o = rt.CreateObject<ui::RectTransform>("Box", &parent);
    auto* rect = ui::RectOf(o);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({w, h});
    rect->SetAnchoredPosition({x, y});
    auto& image = o.AddComponent<ui::Image>();
    image.SetColor(color);
    return image;
}

// Compares red, green and blue each on its own and ignores alpha. With the default tolerance an
// expected 128 accepts 104 to 152, which leaves room for blending and rounding.
bool Near(std::array<uint8_t, 4> p, int r, int g, int b, int tolerance = 24) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

// Canvas positions, screen points and Pixel() all count from the lower left, and the checks rely
// on one canvas unit being one pixel. The numbers that place a box therefore also tell where to
// sample it.
TEST(UiScene, ImagesFillsGroupsTextAndWorldCanvasShowWhereExpected) {
    WC_OPEN_WINDOW_OR_SKIP(window, 540, 960);
    wc_test::WindowScene s;
    s.Open(std::move(window), /*withUi=*/true);
    Runtime& rt = *s.runtime;
    const float h = static_cast<float>(rt.Screen().height);

    SceneObject& camObject = rt.CreateObject("Main Camera");
    camObject.GetTransform().SetPosition({0, 1, -6});
    // The direction is target minus position, (0, -1, 6), so the camera looks slightly down at the
    // origin, where the cube stands.
    camObject.GetTransform().SetRotation(Quat::LookRotation(Vec3{0, 0, 0} - Vec3{0, 1, -6}));
    Camera& cam = camObject.AddComponent<Camera>();
    cam.SetMain(true);
    cam.SetBackgroundColor({0.1f, 0.1f, 0.2f, 1});
    rt.CreateObject("Sun").AddComponent<Light>();
    SceneObject& cube = rt.CreateObject("Cube");
    cube.GetTransform().SetEulerAngles({0, 30, 0});
    auto red = std::make_shared<Material>("Red", "Lit");
    red->SetColor("_Color", {1, 0, 0, 1});
    cube.AddComponent<MeshRenderer>().SetSharedMaterial(red);

    SceneObject& canvas = rt.CreateObject<ui::RectTransform>("Hud");
    canvas.AddComponent<ui::Canvas>();
    auto panel = std::make_shared<const Sprite>(Sprite{"panel", GenerateSprite({.width = 64, .height = 64})});
    // On a 960 high screen this covers x 10 to 110 and y 850 to 950; the check at (60, H - 60)
    // reads its centre.
    AddBox(rt, canvas, 10, h - 110, 100, 100, {0, 1, 0, 1}).SetSprite(panel);
    ui::Image& radial = AddBox(rt, canvas, 300, 150, 200, 200, {1, 1, 1, 1});
    radial.SetType(ui::ImageType::Filled);
    radial.SetFillMethod(ui::FillMethod::Radial360);
    // Three quarters are filled, leaving one quadrant empty. The box spans x 300 to 500 and y 150
    // to 350 with its centre at (400, 250), so (450, 200) lies in the lower right quadrant and
    // (350, 300) in the empty upper left one.
    radial.SetFillAmount(0.75f);
    // The red box in the group below has the same place and size. This one must be created first
    // so that it lies underneath: red at half alpha over blue gives 255 * 0.5 in both channels,
    // about (128, 0, 128).
    AddBox(rt, canvas, 300, h - 110, 100, 100, {0, 0, 1, 1});
    SceneObject& group = rt.CreateObject<ui::RectTransform>("Group", &canvas);
    ui::RectOf(group)->SetAnchors({0, 0}, {1, 1});  // covers the canvas, so boxes below place as above
    ui::RectOf(group)->SetSizeDelta({0, 0});
    group.AddComponent<ui::CanvasGroup>().SetAlpha(0.5f);
    AddBox(rt, group, 300, h - 110, 100, 100, {1, 0, 0, 1});
    SceneObject& label = rt.CreateObject<ui::RectTransform>("Label", &canvas);
    auto* labelRect = ui::RectOf(label);
    labelRect->SetAnchors({0, 0}, {0, 0});
    labelRect->SetPivot({0, 0});
    labelRect->SetSizeDelta({400, 80});
    labelRect->SetAnchoredPosition({20, 40});
    auto& text = label.AddComponent<ui::Text>();
    text.SetText("Wobble <color=#ffcc00>crash</color>");
    text.SetFontSize(48);

    SceneObject& bar = rt.CreateObject<ui::RectTransform>("HealthBar");
    bar.AddComponent<ui::Canvas>().SetRenderMode(ui::RenderMode::WorldSpace);
    bar.GetTransform().SetPosition({0, 1.4f, 0});
    // The scale turns canvas units into world units: 200 by 30 becomes 2 by 0.3, small enough to
    // fit above the cube.
    bar.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    ui::RectOf(bar)->SetSizeDelta({200, 30});
    AddBox(rt, bar, 0, 0, 200, 30, {1, 1, 0, 1});  // covers the bar

    const auto shotPath = std::filesystem::temp_directory_path() / "wc-ui-scene.png";
    constexpr int kFrames = 60;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        // The request has to come before the frame that is to be saved, so it is made ahead of the
        // last one.
        if (i == kFrames - 1) {
            s.platform->RequestScreenshot(shotPath.string());
        }
        rt.Frame();
    }
    // The mean covers all 60 frames, including the first one with its set-up and the last one with
    // its screenshot. It is printed only, so a slow machine doesn't fail the test.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
    std::printf("ui scene %dx%d: %.2f ms per frame, peak memory %ld kB, screenshot %s\n", rt.Screen().width,
                rt.Screen().height, ms, sdl::PeakMemoryKb(), shotPath.string().c_str());

    // Stops here if the last frame was not saved, before an absent or older picture of the same
    // name could be read.
    ASSERT_EQ(s.platform->LastScreenshot(), shotPath.string());
    const Image shot = LoadImageFile(shotPath.string());
    const int H = shot.height;
    // Taken near the right edge at half height, clear of the boxes and the label. The wedge and
    // text checks compare with this drawn colour rather than with the camera's setting.
    const auto background = shot.Pixel(shot.width - 5, H / 2);
    EXPECT_TRUE(Near(shot.Pixel(60, H - 60), 0, 255, 0)) << "corner sprite image";
    EXPECT_TRUE(Near(shot.Pixel(350, H - 60), 128, 0, 128)) << "red at half alpha over blue";
    EXPECT_TRUE(Near(shot.Pixel(450, 200), 255, 255, 255)) << "radial fill: lower right is filled";
    EXPECT_TRUE(Near(shot.Pixel(350, 300), background[0], background[1], background[2], 8))
        << "radial fill: the empty wedge (upper left) stays empty";
    const Vec3 cubeOnScreen = cam.WorldToScreenPoint({0, 0, 0});
    const auto cubePixel = shot.Pixel(static_cast<int>(cubeOnScreen.x), static_cast<int>(cubeOnScreen.y));
    // The limits are loose because the light shades the red; only a clear lead of red over green
    // is asked for.
    EXPECT_GT(cubePixel[0], 120);
    EXPECT_LT(cubePixel[1], 60);
    const Vec3 barOnScreen = cam.WorldToScreenPoint({0, 1.4f, 0});
    EXPECT_TRUE(
        Near(shot.Pixel(static_cast<int>(barOnScreen.x), static_cast<int>(barOnScreen.y)), 255, 255, 0))
        << "world-space health bar";
    int textPixels = 0, yellowPixels = 0;
    // The loops cover exactly the label's rectangle, 400 by 80 from (20, 40). A pixel counts as
    // text when red and green together differ from the background by more than 200. The tagged
    // colour ffcc00 is (255, 204, 0) and passes the yellow test, while white fails it on blue.
    for (int y = 40; y < 120; ++y) {
        for (int x = 20; x < 420; ++x) {
            const auto p = shot.Pixel(x, y);
            textPixels += std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) > 200 ? 1 : 0;
            yellowPixels += p[0] > 200 && p[1] > 150 && p[2] < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 300) << "the text is missing";
    EXPECT_GT(yellowPixels, 50) << "the colour run is missing";
}

}  // namespace
