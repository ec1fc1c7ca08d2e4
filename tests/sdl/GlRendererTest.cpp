// Renders small scenes with the GL backend under a real (software) GL and checks pixels at known places.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/DemoScene.h"
#include "engine/backends/sdl/GlRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteGenerator.h"

namespace {

using namespace engine;
using engine::render::Image;

constexpr int kWidth = 270, kHeight = 480;

using wc_test::Reddish;

int Distance(std::array<uint8_t, 4> a, std::array<uint8_t, 4> b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

render::CameraPass& AddFrontCamera(render::RenderFrame& frame, float aspect) {
    render::CameraPass& cam = frame.AddCamera();
    const Vec3 eye{0, 0, -6};
    cam.view = Mat4::TRS(eye, Quat::LookRotation(Vec3{0, 0, 0} - eye), Vec3::One()).Inverse();
    cam.projection = Mat4::Perspective(40, aspect, 0.1f, 50);
    return cam;
}

TEST(GlRenderer, DemoSceneShowsCubeUiAndText) {
    WC_OPEN_WINDOW_OR_SKIP(window, kWidth, kHeight);
    const int w = window->DrawableWidth(), h = window->DrawableHeight();
    render::RenderAssets assets;
    sdl::GlRenderer renderer;
    sdl::DemoScene scene(assets);
    render::RenderFrame frame;
    scene.Fill(frame, w, h, 0);
    renderer.Render(frame, assets, w, h);
    const Image shot = renderer.ReadScreen();
    ASSERT_EQ(shot.width, w);

    // The red cube sits in the middle of the view.
    EXPECT_TRUE(Reddish(shot.Pixel(w / 2, h / 2))) << "centre pixel is not the red cube";
    // Sky at the top centre, between the panel and the dial, below the top edge.
    const auto sky = shot.Pixel(w / 2, h - 4);
    EXPECT_GT(sky[2], sky[0]);
    // The white panel in the top-left corner, the orange dial top right.
    const render::Rect panel = sdl::DemoScene::PanelRect(w, h);
    const auto panelPixel = shot.Pixel(static_cast<int>(panel.x + 20), static_cast<int>(panel.Center().y));
    EXPECT_GT(panelPixel[0], 200);
    EXPECT_GT(panelPixel[1], 200);
    EXPECT_GT(Distance(panelPixel, sky), 60);
    const render::Rect dial = sdl::DemoScene::DialRect(w, h);
    const auto dialPixel =
        shot.Pixel(static_cast<int>(dial.Center().x + 20), static_cast<int>(dial.Center().y));
    EXPECT_GT(dialPixel[0], 200);
    EXPECT_LT(dialPixel[2], 100);
    // The title: a fair share of its box differs from the sky behind it, in white and in the tagged gold.
    const render::Rect title = sdl::DemoScene::TitleRect(w, h);
    int ink = 0, gold = 0;
    for (int y = static_cast<int>(title.y); y < static_cast<int>(title.Top()); ++y) {
        for (int x = 0; x < w; ++x) {
            const auto p = shot.Pixel(x, y);
            if (Distance(p, shot.Pixel(0, y)) > 90) {
                ++ink;
                gold += p[0] > 200 && p[2] < 140 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(ink, 500);
    EXPECT_GT(gold, 100);
}

TEST(GlRenderer, RenderTargetKeepsTransparentClearAndShowsOnUi) {
    WC_OPEN_WINDOW_OR_SKIP(window, kWidth, kHeight);
    const int w = window->DrawableWidth(), h = window->DrawableHeight();
    render::RenderAssets assets;
    sdl::GlRenderer renderer;
    const render::TextureHandle target = assets.AddRenderTarget(64, 64);
    const render::MeshHandle cube = assets.AddMesh(render::MakeCube());
    render::Material red("Red", "Unlit");
    red.SetColor("_Color", Color::Red());

    render::RenderFrame frame;
    render::CameraPass& offscreen = AddFrontCamera(frame, 1);
    offscreen.target = target;
    offscreen.depth = -1;
    offscreen.background = Color::Clear();
    offscreen.meshes.push_back({.mesh = cube});
    offscreen.meshes.back().AddMaterial(&red);
    render::CameraPass& screen = frame.AddCamera();
    screen.background = {0, 0, 1, 1};
    render::Canvas& ui = frame.AddCanvas(0);
    ui.quads.push_back({.rect = {0, 0, 128, 128}, .texture = target});
    renderer.Render(frame, assets, w, h);

    const Image rt = renderer.ReadTarget(target, assets);
    EXPECT_EQ(rt.Pixel(32, 32)[0], 255);
    EXPECT_EQ(rt.Pixel(32, 32)[3], 255);
    EXPECT_EQ(rt.Pixel(1, 1)[3], 0) << "the target's clear must stay transparent";
    const Image shot = renderer.ReadScreen();
    EXPECT_TRUE(Reddish(shot.Pixel(64, 64)));
    EXPECT_EQ(shot.Pixel(2, 2)[2], 255) << "transparent target pixels show the screen behind";
    EXPECT_TRUE(assets.DepthOf(target));
}

// A camera in the depth-plus-normals mode over a sphere: its normals texture covers exactly the pixels its
// colour covers, facing the camera in the middle ((128, 128, 255): z towards the camera), turning right on
// the right, up at the top; nothing stays (0, 0, 0, 0). The headless backend counts the same draws.
TEST(GlRenderer, DepthNormalsCameraDrawsViewSpaceNormals) {
    WC_OPEN_WINDOW_OR_SKIP(window, kWidth, kHeight);
    const int w = window->DrawableWidth(), h = window->DrawableHeight();
    render::RenderAssets assets;
    sdl::GlRenderer renderer;
    constexpr int kSize = 96;
    const render::TextureHandle target = assets.AddRenderTarget(kSize, kSize);
    const render::TextureHandle normals = assets.EnsureNormalsOf(target);
    ASSERT_TRUE(normals);
    const render::MeshHandle sphere = assets.AddMesh(render::MakeSphere(1.5f, 48, 32));
    render::Material red("Red", "Unlit");
    red.SetColor("_Color", Color::Red());

    render::RenderFrame frame;
    render::CameraPass& cam = AddFrontCamera(frame, 1);
    cam.target = target;
    cam.normalsTarget = normals;
    cam.background = Color::Clear();
    cam.meshes.push_back({.mesh = sphere});
    cam.meshes.back().AddMaterial(&red);
    frame.AddCamera().background = {0, 0, 1, 1};
    renderer.Render(frame, assets, w, h);
    EXPECT_EQ(renderer.Stats().normalsPasses, 1);

    const Image colour = renderer.ReadTarget(target, assets);
    const Image n = renderer.ReadTarget(normals, assets);
    int covered = 0, withNormal = 0, disagree = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool c = colour.Pixel(x, y)[3] == 255;
            const auto p = n.Pixel(x, y);
            covered += c ? 1 : 0;
            withNormal += p[3] == 255 ? 1 : 0;
            disagree += c != (p[3] == 255) ? 1 : 0;
            if (p[3] == 0) {
                EXPECT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
            }
        }
    }
    EXPECT_GT(covered, kSize * kSize / 4) << "the sphere fills a good part of the view";
    EXPECT_EQ(withNormal, covered);
    EXPECT_EQ(disagree, 0);
    const auto centre = n.Pixel(kSize / 2, kSize / 2);
    EXPECT_NEAR(centre[0], 128, 8);
    EXPECT_NEAR(centre[1], 128, 8);
    EXPECT_GT(centre[2], 245);
    const int r = static_cast<int>(std::sqrt(static_cast<float>(covered) / 3.14159f));
    EXPECT_GT(n.Pixel(kSize / 2 + r * 4 / 5, kSize / 2)[0], 200) << "the right rim faces right";
    EXPECT_LT(n.Pixel(kSize / 2 - r * 4 / 5, kSize / 2)[0], 56) << "the left rim faces left";
    EXPECT_GT(n.Pixel(kSize / 2, kSize / 2 + r * 4 / 5)[1], 200) << "the top faces up";
    EXPECT_EQ(n.Pixel(1, 1)[3], 0);

    render::HeadlessRenderBackend headless;
    headless.Render(frame, assets);
    EXPECT_EQ(headless.LastFrameStats().normalsPasses, 1);
    EXPECT_EQ(headless.LastFrameStats().draws, renderer.Stats().draws);
    EXPECT_EQ(headless.LastFrameStats().triangles, renderer.Stats().triangles);
}

// A depth-only target: the pass writes its depth (nearer than the far plane where the cube is, untouched
// elsewhere) and it has no colour to read.
TEST(GlRenderer, DepthOnlyTargetKeepsDepthAndNoColour) {
    WC_OPEN_WINDOW_OR_SKIP(window, kWidth, kHeight);
    const int w = window->DrawableWidth(), h = window->DrawableHeight();
    render::RenderAssets assets;
    sdl::GlRenderer renderer;
    constexpr int kSize = 64;
    const render::TextureHandle target = assets.AddDepthRenderTarget(kSize, kSize);
    EXPECT_FALSE(assets.EnsureNormalsOf(target)) << "no normals without colour";
    const render::MeshHandle cube = assets.AddMesh(render::MakeCube());
    render::RenderFrame frame;
    render::CameraPass& cam = AddFrontCamera(frame, 1);
    cam.target = target;
    cam.meshes.push_back({.mesh = cube});
    frame.AddCamera().background = {0, 0, 1, 1};
    renderer.Render(frame, assets, w, h);

    const std::vector<float> depth = renderer.ReadDepth(target, assets);
    ASSERT_EQ(depth.size(), static_cast<size_t>(kSize * kSize));
    int near = 0;
    for (float d : depth)
        near += d < 0.999f ? 1 : 0;
    EXPECT_LT(depth[kSize / 2 * kSize + kSize / 2], 0.999f) << "the cube's face in the middle";
    EXPECT_FLOAT_EQ(depth[0], 1.f) << "nothing drawn in the corner";
    EXPECT_GT(near, 100);
    EXPECT_LT(near, kSize * kSize / 2);
    EXPECT_THROW(renderer.ReadTarget(target, assets), std::invalid_argument);
    EXPECT_EQ(renderer.ReadScreen().Pixel(w / 2, h / 2)[2], 255) << "the screen pass is untouched";
}

TEST(GlRenderer, OverlayMaterialTintsAndFillsClip) {
    WC_OPEN_WINDOW_OR_SKIP(window, kWidth, kHeight);
    const int w = window->DrawableWidth(), h = window->DrawableHeight();
    render::RenderAssets assets;
    sdl::GlRenderer renderer;
    const render::MeshHandle cube = assets.AddMesh(render::MakeCube());
    render::Material base("Base", "Unlit");
    base.SetColor("_Color", Color::Black());
    render::Material flash("Flash", "Unlit");
    flash.SetColor("_Color", {1, 1, 1, 0.5f});
    const render::TextureHandle circle = assets.AddImage(
        render::GenerateSprite({.shape = render::SpriteShape::Circle, .width = 64, .height = 64}));

    render::RenderFrame frame;
    render::CameraPass& cam = AddFrontCamera(frame, static_cast<float>(w) / static_cast<float>(h));
    cam.meshes.push_back({.mesh = cube});
    cam.meshes.back().AddMaterial(&base);
    cam.meshes.back().AddMaterial(&flash);
    render::Canvas& ui = frame.AddCanvas(0);
    // Left half kept by a horizontal fill; a radial fill of a quarter keeps only the top-right quadrant.
    ui.quads.push_back({.rect = {0, 0, 100, 40}, .color = Color::Green()});
    ui.quads.back().fill = render::FillMethod::Horizontal;
    ui.quads.back().fillAmount = 0.5f;
    ui.quads.push_back({.rect = {150, 0, 100, 100}, .texture = circle, .color = Color::Green()});
    ui.quads.back().fill = render::FillMethod::Radial360;
    ui.quads.back().fillAmount = 0.25f;
    renderer.Render(frame, assets, w, h);
    const Image shot = renderer.ReadScreen();

    const auto mid = shot.Pixel(w / 2, h / 2);
    EXPECT_NEAR(mid[0], 128, 3) << "half-transparent white over black";
    EXPECT_EQ(shot.Pixel(25, 20)[1], 255);
    EXPECT_EQ(shot.Pixel(75, 20)[1], 0);
    EXPECT_EQ(shot.Pixel(220, 70)[1], 255);  // top right of the circle
    EXPECT_EQ(shot.Pixel(180, 70)[1], 0);    // top left: not yet filled
    EXPECT_EQ(shot.Pixel(220, 30)[1], 0);    // bottom right: not yet filled
}

// Draws sharing a mesh and a material become one instanced draw in which every instance keeps its own
// place and its own lighting (a rotated instance turns its normals with it); another material is a draw of
// its own. The counters match the frame's plan, and a second frame reaches GL with no more state changes.
TEST(GlRenderer, InstancedDrawsKeepEachPlaceAndCountWhatReachesGl) {
    WC_OPEN_WINDOW_OR_SKIP(window, kWidth, kHeight);
    const int w = window->DrawableWidth(), h = window->DrawableHeight();
    render::RenderAssets assets;
    sdl::GlRenderer renderer;
    const render::MeshHandle cube = assets.AddMesh(render::MakeCube());
    render::Material red("Red", "Lit");
    red.SetColor("_Color", Color::Red());
    render::Material blue("Blue", "Unlit");
    blue.SetColor("_Color", Color::Blue());

    render::RenderFrame frame;
    render::CameraPass& cam = AddFrontCamera(frame, static_cast<float>(w) / static_cast<float>(h));
    cam.light.direction = Vec3{0, 0, 1};  // straight into the screen: a face turned away is darker
    cam.light.intensity = 0.5f;
    const auto add = [&](Vec3 at, const render::Material& m, float turn = 0) {
        cam.meshes.push_back(
            {.mesh = cube, .model = Mat4::TRS(at, Quat::Euler(0, turn, 0), Vec3::One() * 0.6f)});
        cam.meshes.back().AddMaterial(&m);
    };
    add({-1.2f, 1.2f, 0}, red);
    add({0, 0, 0}, blue);
    add({1.2f, 1.2f, 0}, red, 45);
    add({0, -1.4f, 0}, red);
    frame.Plan(assets);
    renderer.Render(frame, assets, w, h);
    const Image shot = renderer.ReadScreen();

    const auto at = [&](Vec3 world) {
        const Vec3 p = (cam.projection * cam.view).MultiplyPoint(world);
        return shot.Pixel(static_cast<int>((p.x * 0.5f + 0.5f) * static_cast<float>(w)),
                          static_cast<int>((p.y * 0.5f + 0.5f) * static_cast<float>(h)));
    };
    const auto facing = at({-1.2f, 1.2f, 0}), turned = at({1.2f, 1.2f, 0});
    EXPECT_TRUE(Reddish(facing));
    EXPECT_TRUE(Reddish(at({0, -1.4f, 0})));
    EXPECT_TRUE(Reddish(turned));
    EXPECT_LT(turned[0] + 10, facing[0]) << "the turned instance is lit through its own normal matrix";
    EXPECT_GT(at({0, 0, 0})[2], 200);
    EXPECT_EQ(at({-0.6f, 0.6f, 0})[0], 0) << "between the cubes: the cleared background";

    const render::RenderStats first = renderer.Stats();
    EXPECT_EQ(first.draws, 2);
    EXPECT_EQ(first.draws, frame.Planned()->Draws());
    EXPECT_EQ(first.meshes, 4);
    EXPECT_EQ(first.triangles, frame.Planned()->Triangles());
    EXPECT_EQ(first.triangles, 4 * 12);
    renderer.Render(frame, assets, w, h);
    EXPECT_EQ(renderer.Stats().draws, 2);
    EXPECT_EQ(renderer.Stats().stateChanges, first.stateChanges) << "no state is set twice in a frame";
}

}  // namespace
