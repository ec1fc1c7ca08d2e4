// The debug console opened with F1 in a hidden window and drawn by ImGui's GL backend over the scene (Mesa
// under Xvfb).
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/DebugGuiGlRenderer.h"
#include "engine/backends/sdl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/debug/DebugGui.h"
#include "engine/platform/ViewFit.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "screens/DebugConsole.h"
#include "screens/FrameRateDisplay.h"

namespace {

using namespace engine;

// In a boxed window (the game's portrait view inside a wider drawable) the console sits in the view, where
// the pointer's clicks on it land, and the bars stay black.
TEST(DebugOverlay, F1OpensTheConsoleOverTheSceneInTheGamesView) {
    // The first case uses the whole drawable as the view. In the second, a 900x600 drawable gives
    // a view 338 wide starting at x = 281, with a bar on either side.
    const struct {
        int width, height;
        bool portraitView;
    } cases[] = {{540, 960, false}, {900, 600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        WC_OPEN_WINDOW_OR_SKIP(window, c.width, c.height);
        auto gl = std::make_unique<sdl::GlRenderBackend>();
        // The reference is taken before the backend is moved into the render module. Moving the
        // unique_ptr leaves the object where it is, so the reference stays valid for as long as
        // the runtime owns the backend; the platform below is handled the same way.
        sdl::GlRenderer& renderer = gl->Renderer();
        auto platform = std::make_unique<sdl::SdlPlatform>(*window, std::filesystem::path{}, c.portraitView);
        sdl::SdlPlatform& sdlPlatform = *platform;
        sdlPlatform.SetRenderer(&renderer);
        const sdl::ScreenGeometry g = window->Geometry();
        // Works out the view separately from the platform, so the pixel checks below do not rely
        // on the platform's own idea of where the view is.
        const ViewFit view = c.portraitView ? ViewFit::Portrait(g.drawableWidth, g.drawableHeight)
                                            : ViewFit::Whole(g.drawableWidth, g.drawableHeight);
        RuntimeOptions options;
        options.screen = sdlPlatform.CurrentScreen();
        options.platform = std::move(platform);
        auto runtime = std::make_unique<Runtime>(std::move(options));
        runtime->AddModule<render::RenderModule>(std::move(gl));
        auto& gui =
            runtime->AddModule<debug::DebugGuiModule>(std::make_unique<sdl::DebugGuiGlRenderer>(&renderer));

        SceneObject& camObject = runtime->CreateObject("Main Camera");
        render::Camera& camera = camObject.AddComponent<render::Camera>();
        camera.SetMain(true);
        camera.SetBackgroundColor({0, 1, 0, 1});
        runtime->Log().SetOutputEnabled(false);
        SceneObject& tools = runtime->CreateObject("DebugTools");
        SceneObject& root = runtime->CreateObject("Console", &tools);
        // The root is switched off before the console is added, so the console starts closed. The
        // hotkey sits on the parent, which stays active, and can therefore react to F1 while the
        // root is off.
        root.SetActive(false);
        root.AddComponent<Orvel::HyperCasualTemplate::Screens::DebugConsole>();
        tools.AddComponent<Orvel::HyperCasualTemplate::Screens::DebugConsoleHotkey>().consoleRoot = root;
        runtime->Frame();
        // A frame with the console closed must not build any GUI at all.
        EXPECT_EQ(gui.FramesBuilt(), 0u);

        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F1;
        key.key.keysym.scancode = SDL_SCANCODE_F1;
        SDL_PushEvent(&key);
        runtime->Frame();  // F1 activates the console root; its panel is built from the next frame on
        ASSERT_TRUE(root.ActiveSelf());
        const auto shotPath = std::filesystem::temp_directory_path() / "wc-debug-overlay.png";
        for (int frame = 1; frame <= 2; ++frame) {
            if (frame == 2)
                sdlPlatform.RequestScreenshot(shotPath.string());
            runtime->Frame();
        }
        // Counts from the start of the runtime: none in the closed frame, none in the frame that
        // handled F1, then one in each of the two frames after it. The screenshot is of the
        // second.
        EXPECT_EQ(gui.FramesBuilt(), 2u);
        ASSERT_EQ(sdlPlatform.LastScreenshot(), shotPath.string());
        const render::Image shot = render::LoadImageFile(shotPath.string());
        const auto at = [&](int x, int y) { return shot.Pixel(view.x + x, view.y + y); };  // view pixels
        // Matches the camera's pure green background with some tolerance, so a green pixel means
        // that nothing covers the scene there.
        auto green = [](std::array<uint8_t, 4> p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; };
        // Rows count from the bottom: in a 600 high view this samples row 150, in the lower half,
        // and the next check row 450, in the upper half.
        EXPECT_TRUE(green(at(view.width / 2, view.height / 4))) << "the scene below the console";
        EXPECT_FALSE(green(at(view.width / 2, view.height * 3 / 4))) << "the console over the top half";
        int lit = 0;  // the title, the buttons' labels
        for (int y = view.height - 60; y < view.height; ++y) {
            // Looks at the view's top 60 rows and leftmost 200 columns. The background has no red,
            // so a red value above 180 has to come from something drawn over it.
            for (int x = 0; x < 200; ++x)
                lit += at(x, y)[0] > 180 ? 1 : 0;
        }
        EXPECT_GT(lit, 50) << "no text in the console's title and buttons";
        int barPixels = 0;  // the left bar, lit or not
        // Without a bar view.x is 0, the inner loop never runs and the count stays 0, so this only
        // tests the boxed case. A pixel counts when its three channels add up to more than 30,
        // which lets near-black through.
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < view.x; ++x)
                barPixels += shot.Pixel(x, y)[0] + shot.Pixel(x, y)[1] + shot.Pixel(x, y)[2] > 30 ? 1 : 0;
        EXPECT_EQ(barPixels, 0) << "the console is drawn outside the game's view";
        runtime.reset();  // GL objects go before the window's context
        // Both cases write to the same path, so each clears its picture away before the next one
        // starts.
        std::filesystem::remove(shotPath);
    }
}

// The frame-rate panel reads the counters of the frame the GL renderer drew last: ten bodies that share a
// mesh and a material are one draw.
TEST(DebugOverlay, FrameRatePanelShowsTheRenderersCounters) {
    WC_OPEN_WINDOW_OR_SKIP(window, 540, 960);
    auto gl = std::make_unique<sdl::GlRenderBackend>();
    const sdl::GlRenderer& renderer = gl->Renderer();
    auto platform = std::make_unique<sdl::SdlPlatform>(*window);
    platform->SetRenderer(&gl->Renderer());
    RuntimeOptions options;
    // The screen size is read while the local pointer still owns the platform; the next line hands
    // it over to the options.
    options.screen = platform->CurrentScreen();
    options.platform = std::move(platform);
    auto runtime = std::make_unique<Runtime>(std::move(options));
    auto& module = runtime->AddModule<render::RenderModule>(std::move(gl));
    auto& gui = runtime->AddModule<debug::DebugGuiModule>(std::make_unique<sdl::DebugGuiGlRenderer>());
    runtime->Log().SetOutputEnabled(false);

    SceneObject& camObject = runtime->CreateObject("Main Camera");
    camObject.GetTransform().SetPosition({0, 0, -10});
    camObject.AddComponent<render::Camera>().SetMain(true);
    // One material made outside the loop and shared by all ten parts; giving each part its own
    // would undo the single draw expected below.
    auto body = std::make_shared<render::Material>("Body", "Lit");
    for (int i = 0; i < 10; ++i) {
        SceneObject& part = runtime->CreateObject("Part");
        // Spreads the parts one unit apart from x = -4.5 to 4.5, evenly about the camera's axis.
        part.GetTransform().SetPosition({static_cast<float>(i) - 4.5f, 0, 0});
        auto& mesh = part.AddComponent<render::MeshRenderer>();
        mesh.SetPrimitive(render::PrimitiveType::Capsule);
        mesh.SetSharedMaterial(body);
    }
    auto& fps = runtime->CreateObject("FrameRate")
                    .AddComponent<Orvel::HyperCasualTemplate::Screens::FrameRateDisplay>();
    runtime->Frame();
    // The panel reports the frame drawn last, so the first frame provides the counters and the
    // second has something to show.
    runtime->Frame();
    EXPECT_GE(gui.FramesBuilt(), 1u) << "the panel is drawn";
    const render::RenderStats counters = fps.RenderCounters();
    EXPECT_EQ(counters.draws, 1);
    // The panel's figure is checked against the renderer's own count as well as the literal 1, so
    // a stale or made-up value would not pass.
    EXPECT_EQ(counters.draws, renderer.Stats().draws);
    EXPECT_EQ(counters.meshes, 10);
    // Compared with the planned frame rather than a fixed number, so the test holds if the capsule
    // mesh gets finer or coarser.
    EXPECT_EQ(counters.triangles, module.Frame().Planned()->Triangles());
    EXPECT_GT(counters.stateChanges, 0);
    // The module, gui, fps and renderer references all point into objects the runtime owns, so
    // every check has to come before this reset.
    runtime.reset();  // GL objects go before the window's context
}

}  // namespace
