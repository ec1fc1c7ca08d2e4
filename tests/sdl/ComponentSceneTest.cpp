// A scene built from engine components, stepped through a runtime on the SDL platform with the GL renderer
// (Mesa's software GL under Xvfb): pixels at known places, input translation, screenshots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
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

namespace {

using namespace engine;
using wc_test::Reddish;
using wc_test::WindowScene;
using namespace engine::render;

// Until the UI components are merged in, the corner panel and the text are drawn by a contributor.
struct CornerPanel final : FrameContributor {
    // LayoutText writes its result here and AppendText reads it back straight after, within the
    // same Contribute call.
    TextLayoutResult text;
    void Contribute(Runtime&, RenderModule& module, RenderFrame& frame) override {
        Canvas& canvas = frame.AddCanvas(0);
        UiQuad panel;
        // Canvas y runs upwards, so the panel hangs 10 pixels below the top edge: on a 960 high
        // screen it covers x 10 to 110 and y 850 to 950. The test samples its centre, (60, 900),
        // so moving the panel means moving that sample too.
        panel.rect = {10, frame.screenSize.y - 110, 100, 100};
        panel.color = {0, 1, 0, 1};
        canvas.quads.push_back(panel);
        // The box spans x 20 to 320 and rows 40 to 100 from the bottom; the test's text scan
        // covers those same rows.
        LayoutText(module.Font(), "Wobble", {20, 40, 300, 60}, TextStyle{.fontSize = 48}, text);
        AppendText(canvas.quads, text, module.FontTexture());
    }
};

// Draws a lit cube, two smaller parts, a panel and a text for 30 frames, then reads the last frame
// back from a PNG. The checks are tolerant colour tests at chosen places rather than a comparison
// with a stored picture.
TEST(ComponentScene, CubeLightPanelAndTextShowWhereExpected) {
    WC_OPEN_WINDOW_OR_SKIP(window, 540, 960);
    WindowScene s;
    s.Open(std::move(window));
    Runtime& rt = *s.runtime;
    SceneObject& camObject = rt.CreateObject("Main Camera");
    camObject.GetTransform().SetPosition({0, 1, -6});
    // The camera looks along (0, -1, 6), from its position straight at the origin, so the cube's
    // centre lies on the view axis.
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
    for (float x : {-1.6f, 1.6f}) {  // soft little ragdoll parts: a capsule and a sphere
        SceneObject& part = rt.CreateObject("Part");
        part.GetTransform().SetPosition({x, -0.5f, 0});
        MeshRenderer& r = part.AddComponent<MeshRenderer>();
        r.SetPrimitive(x < 0 ? PrimitiveType::Capsule : PrimitiveType::Sphere);
        auto body = std::make_shared<Material>("Body", "Lit");
        body->SetColor("_Color", {0.95f, 0.8f, 0.6f, 1});
        body->SetColor("_Color2", {0.3f, 0.5f, 0.9f, 1});
        r.SetSharedMaterial(body);
    }
    CornerPanel panel;
    s.module->AddContributor(panel);

    const auto shotPath = std::filesystem::temp_directory_path() / "wc-component-scene.png";
    constexpr int kFrames = 30;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        // The request goes in before the last Frame call, i = 29, so that very frame is the one
        // captured and the scene has already run through 29 others.
        if (i == kFrames - 1) {
            s.platform->RequestScreenshot(shotPath.string());
        }
        rt.Frame();
    }
    // The average is over all 30 frames, including the first one and the one that takes the
    // screenshot. It is printed for information and no check depends on it.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
    std::printf("component scene 540x960: %.2f ms per frame, peak memory %ld kB\n", ms, sdl::PeakMemoryKb());

    // The path in the temp folder is fixed, so an earlier run may have left a picture there. This
    // check makes sure the request was carried out before the file is read.
    ASSERT_EQ(s.platform->LastScreenshot(), shotPath.string());
    const Image shot = LoadImageFile(shotPath.string());
    const int w = shot.width, h = shot.height;
    const Vec3 cubeOnScreen = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(Reddish(shot.Pixel(static_cast<int>(cubeOnScreen.x), static_cast<int>(cubeOnScreen.y))));
    const auto corner = shot.Pixel(60, h - 60);
    EXPECT_GT(corner[1], 200);
    EXPECT_LT(corner[0], 60);
    // The top right corner, (535, 955) at full size, is clear of both the panel and the text and
    // gives the reference colour for the text scan.
    const auto background = shot.Pixel(w - 5, h - 5);
    int textPixels = 0;
    for (int y = 40; y < 100; ++y) {
        for (int x = 20; x < 200; ++x) {
            const auto p = shot.Pixel(x, y);
            // Only red and green are compared, and their differences together must exceed 200: 100
            // + 100 does not count, 101 + 100 does.
            textPixels += std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 200) << "the text is missing";
    // The panel is a local declared after the scene, so it is destroyed first; it is taken out of
    // the module while it is still alive.
    s.module->RemoveContributor(panel);
}

TEST(ComponentScene, SdlEventsBecomeRuntimeInputWithYFlipped) {
    WC_OPEN_WINDOW_OR_SKIP(window, 200, 400);
    // The native handle is fetched before the window is moved into the scene, because the local
    // pointer is empty afterwards.
    const SDL_Window* native = window->Native();
    WindowScene s;
    s.Open(std::move(window));
    Runtime& rt = *s.runtime;
    const sdl::ScreenGeometry g = s.window->Geometry();
    // SDL reports the mouse in window units from the top, while the runtime uses drawable pixels
    // from the bottom. With a 400 high window and an 800 high drawable the scale is 2, and the
    // click at y = 100 is expected at 800 - 200 = 600; at scale 1 it is 400 - 100 = 300.
    const float scale = static_cast<float>(g.drawableHeight) / static_cast<float>(g.windowHeight);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(const_cast<SDL_Window*>(native));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 50;
    e.button.y = 100;
    // Both events wait in SDL's queue until the single Frame call below, so the click and the key
    // have to show up in the same frame's input.
    SDL_PushEvent(&e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&k);
    rt.Frame();

    ASSERT_EQ(rt.Input().PointerEvents().size(), 1u);
    const PointerEvent& p = rt.Input().PointerEvents()[0];
    EXPECT_EQ(p.phase, PointerPhase::Down);
    EXPECT_EQ(p.button, 0);
    EXPECT_NEAR(p.position.x, 50 * scale, 1);
    EXPECT_NEAR(p.position.y, static_cast<float>(g.drawableHeight) - 100 * scale, 1);
    EXPECT_TRUE(rt.Input().BackPressed());
    EXPECT_EQ(rt.Screen().width, g.drawableWidth);
    EXPECT_FALSE(sdl::SdlPlatform::IsAndroid());

    // Quitting comes last because it shuts the runtime down during the frame, and no input could
    // be tested after that.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    rt.Frame();
    EXPECT_TRUE(rt.IsShutDown());
}

TEST(ComponentScene, GlWarmUpDrawsEveryKnownVariant) {
    WC_OPEN_WINDOW_OR_SKIP(window, 64, 64);
    WindowScene s;
    s.Open(std::move(window));
    ShaderVariantCollection c{"all", {}};
    for (const ShaderInfo& info : AllShaders()) {
        c.variants.push_back({info.name, {}});
    }
    c.variants.push_back({"Lit", {"TWO_TONE"}});
    c.variants.push_back({"Missing", {}});
    // Each known shader counts once without keywords, and the two-tone Lit adds one. The unknown
    // name is skipped rather than counted or treated as fatal: with 5 shaders the collection holds
    // 7 entries and the result is 6.
    EXPECT_EQ(s.module->WarmUp(c), static_cast<int>(AllShaders().size()) + 1);
}

}  // namespace
