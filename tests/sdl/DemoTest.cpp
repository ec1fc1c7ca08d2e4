// The demo runs a few frames in a hidden window and saves its screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backends/sdl/Demo.h"
#include "engine/render/Image.h"

namespace {

// Runs the demo for three frames and requires both a zero return code and a screenshot file that
// loads with a positive width.
TEST(Demo, RunsFramesAndSavesAScreenshot) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset, so a machine without a display skips instead of failing.
    if (display == nullptr || *display == 0) {
        GTEST_SKIP() << "no display";
    }
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "wc_demo_test.png";
    engine::sdl::DemoOptions o;
    o.width = 180;
    o.height = 320;
    o.frames = 3;
    o.screenshotFrame = 2;
    o.screenshotPath = shot.string();
    o.hidden = true;
    o.contentDir = WC_BUILD_CONTENT_DIR;
    o.vsync = false;
    o.targetFrameRate = 0;
    // A failed run stops here, before the image is loaded.
    ASSERT_EQ(engine::sdl::RunDemo(o), 0);
    const engine::render::Image image = engine::render::LoadImageFile(shot.string());
    EXPECT_GT(image.width, 0);
    std::filesystem::remove(shot);
}

}  // namespace
