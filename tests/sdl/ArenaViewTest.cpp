// The game's window: a 9 : 16 portrait view boxed in a window of any shape, pointers mapped through it, and
// the real game drawn in it (real content, real renderer) with the platform between the arena's walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "SdlTestSupport.h"
#include "app/Autoplay.h"
#include "app/AutoplayGameArena.h"
#include "app/GameSession.h"
#include "engine/audio/AudioModule.h"
#include "engine/platform/ViewFit.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "gameplay/SPlatformMove.h"
#include "gui/canvases/StaticCanvas.h"
#include "support/TempFolder.h"

namespace {

using engine::ViewFit;

TEST(PortraitView, IsTheLargestCentredNineBySixteenRectangle) {
    const struct {
        int w, h;
        ViewFit expected;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exactly 9 : 16
        {900, 600, {281, 0, 338, 600}},     // wide: pillar-boxed
        {360, 640, {0, 0, 360, 640}},       // a phone
        {1920, 1080, {656, 0, 608, 1080}},  // a desktop monitor
        {400, 1000, {0, 144, 400, 711}},    // tall: letter-boxed
        {1, 1, {0, 0, 1, 1}},               // degenerate, never empty
    };
    for (const auto& c : cases) {
        const ViewFit v = ViewFit::Portrait(c.w, c.h);
        EXPECT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.expected.height) << c.w << "x" << c.h;
        EXPECT_LE(v.x + v.width, c.w);
        EXPECT_LE(v.y + v.height, c.h);
    }
    const ViewFit wide = ViewFit::Portrait(900, 600);
    EXPECT_FALSE(wide.Contains({100, 300})) << "the left bar";
    EXPECT_TRUE(wide.Contains({450, 300}));
    EXPECT_EQ(wide.ToView({450, 300}).x, 450 - 281);
}

std::unique_ptr<engine::sdl::SdlWindow> OpenGameWindow(int width, int height, std::string& why) {
    engine::sdl::WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    o.portraitView = true;
    engine::sdl::WindowResult r = engine::sdl::SdlWindow::Open(o);
    why = r.error;
    return std::move(r.window);
}

engine::sdl::PlatformEvent Pointer(engine::sdl::PlatformEventKind kind, float x, float y) {
    engine::sdl::PlatformEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

TEST(PortraitView, TheScreenIsTheViewAndPointersMapThroughIt) {
    std::string why;
    auto window = OpenGameWindow(450, 300, why);
    if (!window)
        GTEST_SKIP() << "no window available: " << why;
    engine::sdl::SdlPlatform platform(*window, {}, true);
    const engine::sdl::ScreenGeometry g = window->Geometry();
    const ViewFit v = ViewFit::Portrait(g.drawableWidth, g.drawableHeight);
    const engine::ScreenSettings screen = platform.CurrentScreen();
    EXPECT_EQ(screen.width, v.width);
    EXPECT_EQ(screen.height, v.height);
    EXPECT_EQ(screen.safeArea.width, static_cast<float>(v.width));

    engine::RuntimeOptions o;
    o.screen = screen;
    engine::Runtime rt(std::move(o));
    using K = engine::sdl::PlatformEventKind;
    const float cx = static_cast<float>(v.x + v.width / 2), cy = static_cast<float>(v.y + 10);
    platform.Deliver(rt, Pointer(K::PointerDown, 2, cy));  // on the left bar: dropped, and so is its release
    platform.Deliver(rt, Pointer(K::PointerUp, 2, cy));
    EXPECT_TRUE(rt.Input().PointerEvents().empty());
    platform.Deliver(rt, Pointer(K::PointerDown, cx, cy));
    platform.Deliver(rt, Pointer(K::PointerMove, 1, cy));  // a drag may leave the view
    ASSERT_EQ(rt.Input().PointerEvents().size(), 2u);
    EXPECT_FLOAT_EQ(rt.Input().PointerEvents()[0].position.x, cx - static_cast<float>(v.x));
    EXPECT_FLOAT_EQ(rt.Input().PointerEvents()[0].position.y, cy - static_cast<float>(v.y));
    EXPECT_LT(rt.Input().PointerEvents()[1].position.x, 0);

    // A gamepad arrives as keys; focus loss lets go of them and pauses the game.
    engine::sdl::PlatformEvent pad;
    pad.kind = K::KeyDown;
    pad.key = engine::Key::Return;  // the gamepad's A
    platform.Deliver(rt, pad);
    EXPECT_TRUE(rt.Input().GetKey(engine::Key::Return));
    engine::sdl::PlatformEvent stick;
    stick.kind = K::PadAxis;
    stick.button = 0;
    stick.x = -0.8f;
    platform.Deliver(rt, stick);
    EXPECT_TRUE(rt.Input().GetKey(engine::Key::Left));
    stick.x = -0.4f;  // still past a third: held
    platform.Deliver(rt, stick);
    EXPECT_TRUE(rt.Input().GetKey(engine::Key::Left));
    engine::sdl::PlatformEvent focus;
    focus.kind = K::FocusLost;
    platform.Deliver(rt, focus);
    EXPECT_FALSE(rt.Input().GetKey(engine::Key::Return));
    EXPECT_FALSE(rt.Input().GetKey(engine::Key::Left));
    rt.Frame();  // a new time scale takes effect from the next frame
    EXPECT_EQ(rt.Time().TimeScale(), 0);
    EXPECT_EQ(rt.Time().DeltaTime(), 0) << "game time stands still";
    focus.kind = K::FocusGained;
    platform.Deliver(rt, focus);
    rt.Frame();
    EXPECT_EQ(rt.Time().TimeScale(), 1);
}

// The pixels the platform covers on screen: the frame drawn with its boxes minus the same frame without
// them (time stands still in between), in the rows [rowLow, rowHigh] around it (UI animations elsewhere on
// screen may still run), as the window's columns [first, last]; {-1, -1} when none differ.
engine::render::Image Shot(wc_test::WindowScene& s, const std::filesystem::path& file) {
    s.platform->RequestScreenshot(file.string());
    s.runtime->Frame();
    return engine::render::LoadImageFile(file.string());
}

std::array<int, 2> PlatformColumns(wc_test::WindowScene& s, engine::Transform& platform,
                                   const std::filesystem::path& folder, int rowLow, int rowHigh) {
    const auto renderers = platform.GetObject().GetComponentsInChildren<engine::render::MeshRenderer>();
    const engine::render::Image with = Shot(s, folder / "with.png");
    for (auto* r : renderers)
        r->SetEnabled(false);
    const engine::render::Image without = Shot(s, folder / "without.png");
    for (auto* r : renderers)
        r->SetEnabled(true);
    std::array<int, 2> columns{-1, -1};
    for (int y = std::max(rowLow, 0); y <= std::min(rowHigh, with.height - 1); ++y)
        for (int x = 0; x < with.width; ++x)
            if (with.Pixel(x, y) != without.Pixel(x, y)) {
                columns[0] = columns[0] < 0 ? x : std::min(columns[0], x);
                columns[1] = std::max(columns[1], x);
            }
    return columns;
}

TEST(ArenaView, DISABLED_ThePlatformStaysBetweenTheWallsOnScreenAtAnyWindowSizeAndAfterAResize) {
    std::string why;
    auto window = OpenGameWindow(900, 600, why);
    if (!window)
        GTEST_SKIP() << "no window available: " << why;
    testsupport::TempFolder profile;
    wc_test::WindowScene s;
    s.Open(std::move(window), true, true);  // with the UI, portrait view
    engine::Runtime& rt = *s.runtime;
    rt.AddModule<engine::audio::AudioModule>(nullptr);
    app::Options options;
    options.contentDir = WC_TEST_CONTENT_DIR;
    options.profileDir = profile.Path().string();
    options.seed = 1;
    app::GamePaths paths{profile.Path(), WC_TEST_CONTENT_DIR};
    app::InstallGame(rt, options, paths);
    rt.AddModule<app::Autoplay>(app::MakeGameArena());

    using Tarnwick::Common::Modules::Input::SPlatformMove;
    SPlatformMove* move = nullptr;
    for (int frame = 0; frame < 1800 && !(move && move->IsActiveAndEnabled() && move->Clamp() > 0); ++frame) {
        rt.Frame();
        auto moves = rt.FindObjectsOfType<SPlatformMove>();
        move = moves.empty() ? nullptr : moves.front();
    }
    ASSERT_TRUE(move && move->IsActiveAndEnabled()) << "the autoplay player started a level";
    engine::Transform& platform = *move->platform.Get();
    rt.Time().SetTimeScale(0);  // from here on nothing moves between the frames compared

    for (auto [w, h] : {std::array{900, 600}, std::array{360, 640}, std::array{1200, 700}}) {
        SDL_SetWindowSize(s.window->Native(), w, h);
        engine::sdl::PlatformEvent resized;
        resized.kind = engine::sdl::PlatformEventKind::Resized;
        s.platform->Deliver(rt, resized);
        rt.Frame();  // the canvases follow the new view in the late update
        const engine::sdl::ScreenGeometry g = s.window->Geometry();
        const ViewFit view = ViewFit::Portrait(g.drawableWidth, g.drawableHeight);
        ASSERT_EQ(rt.Screen().width, view.width);
        auto* scaler =
            Orvel::Gui::Canvases::StaticCanvas::Instance(rt)->GetComponent<engine::ui::CanvasScaler>();
        EXPECT_NEAR(scaler->ScaleFactor(), static_cast<float>(view.width) / 1080, 1e-4f) << w << "x" << h;

        engine::render::Camera* camera = engine::render::Camera::Main(rt);
        const float y = platform.Position().y;
        const float wallLeft = camera->WorldToScreenPoint({-31, y, 0}).x + static_cast<float>(view.x);
        const float wallRight = camera->WorldToScreenPoint({31, y, 0}).x + static_cast<float>(view.x);
        for (float edge : {-1.f, 1.f}) {
            platform.SetLocalPosition({edge * static_cast<float>(move->Clamp()), 0, 0});
            const float row = camera->WorldToScreenPoint(platform.Position()).y + static_cast<float>(view.y);
            const int band = view.height / 30;  // the platform is about 1.4 of the view's 110 units high
            const std::array<int, 2> columns = PlatformColumns(
                s, platform, profile.Path(), static_cast<int>(row) - band, static_cast<int>(row) + band);
            ASSERT_GE(columns[0], 0) << "the platform is drawn at " << w << "x" << h;
            EXPECT_GE(static_cast<float>(columns[0]), wallLeft - 2) << w << "x" << h << " edge " << edge;
            EXPECT_LE(static_cast<float>(columns[1]), wallRight + 2) << w << "x" << h << " edge " << edge;
            EXPECT_GE(columns[0], view.x);
            EXPECT_LT(columns[1], view.x + view.width);
            // It reaches the wall it is pushed against: the band's end is the arena's wall.
            EXPECT_NEAR(static_cast<float>(edge < 0 ? columns[0] : columns[1]),
                        edge < 0 ? wallLeft : wallRight, 3)
                << w << "x" << h;
        }
    }
}

}  // namespace
