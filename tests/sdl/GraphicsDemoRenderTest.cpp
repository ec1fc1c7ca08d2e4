// The camera and image-effects showcase drawn by the GL renderer: the lit scene in the middle, the normals
// preview bottom left (surfaces turned to the camera read blue-violet: z towards the camera) and the depth
// preview bottom right (the depth-only texture sampled as its depth, in red).
#include <gtest/gtest.h>

#include <filesystem>

#include "SdlTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "graphics/demo/GraphicsDemo.h"

namespace {

using namespace engine;

TEST(GraphicsDemoRender, DrawsTheSceneWithItsNormalsAndDepthPreviews) {
    WC_OPEN_WINDOW_OR_SKIP(window, 540, 960);
    wc_test::WindowScene s;
    s.Open(std::move(window), /*withUi=*/true);
    Runtime& rt = *s.runtime;
    rt.CreateObject("Main Camera").AddComponent<render::Camera>().SetMain(true);
    rt.CreateObject("Showcase").AddComponent<Orvel::GameGraphics::Demo::GraphicsDemo>();

    const auto shotPath = std::filesystem::temp_directory_path() / "wc-graphics-demo.png";
    constexpr int kFrames = 10;
    for (int i = 0; i < kFrames; ++i) {
        if (i == kFrames - 1)
            s.platform->RequestScreenshot(shotPath.string());
        rt.Frame();
    }
    ASSERT_EQ(s.platform->LastScreenshot(), shotPath.string());
    const render::Image shot = render::LoadImageFile(shotPath.string());
    std::filesystem::remove(shotPath);
    const int w = shot.width;
    const int side = static_cast<int>(static_cast<float>(w) * 0.42f),
              margin = static_cast<int>(static_cast<float>(w) * 0.05f);

    // Count the preview pixels by colour: normals facing the camera (blue over red and green), depth (red
    // alone, varying), over the background of the screen.
    int facing = 0, depthRed = 0, depthLevels = 0;
    int seen[256] = {};
    for (int y = margin + 2; y < margin + side - 2; ++y) {
        for (int x = margin + 2; x < margin + side - 2; ++x) {
            const auto p = shot.Pixel(x, y);
            facing += p[2] > 200 && p[0] < 200 && p[1] < 200 ? 1 : 0;
        }
        for (int x = w - margin - side + 2; x < w - margin - 2; ++x) {
            const auto p = shot.Pixel(x, y);
            if (p[0] > 60 && p[1] < 10 && p[2] < 10) {
                ++depthRed;
                if (seen[p[0]]++ == 0)
                    ++depthLevels;
            }
        }
    }
    const int area = (side - 4) * (side - 4);
    EXPECT_GT(facing, area / 20) << "the normals preview shows surfaces facing the camera";
    EXPECT_GT(depthRed, area / 2) << "the depth preview is the depth in red";
    EXPECT_GT(depthLevels, 20) << "the depth varies over the scene";
    // The red ball in the middle of the screen.
    EXPECT_TRUE(wc_test::Reddish(shot.Pixel(w / 2, shot.height / 2)));
}

}  // namespace
