// The screenshot component through a real window: Return saves the presented frame in the platform's
// screenshot folder under the component's name.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "SdlTestSupport.h"
#include "engine/render/Camera.h"
#include "graphics/Screenshot.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;

TEST(ScreenshotKey, ReturnSavesNumberedShotsInTheScreenshotFolder) {
    WC_OPEN_WINDOW_OR_SKIP(window, 270, 480);
    testsupport::TempFolder folder;
    wc_test::WindowScene s;
    // The two false values leave out the UI and the portrait view; the temporary folder replaces
    // the profile folder, so it holds nothing but this test's shots.
    s.Open(std::move(window), false, false, folder.Path());
    Runtime& rt = *s.runtime;
    rt.CreateObject("Camera").AddComponent<render::Camera>().SetMain(true);
    rt.CreateObject("Shots").AddComponent<Orvel::GameGraphics::Screenshot>();
    ASSERT_TRUE(rt.GetPlatform().CanSaveScreenshots());
    for (int press = 0; press < 2; ++press) {
        // Key down and key up each get a frame of their own, so the second round is a new press
        // and not a key still held.
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event key{};
            key.type = type;
            key.key.keysym.sym = SDLK_RETURN;
            key.key.keysym.scancode = SDL_SCANCODE_RETURN;
            SDL_PushEvent(&key);
            rt.Frame();
        }
    }
    // The size comes from the running screen, not from the 270 by 480 asked for, so the expected
    // name follows the window actually opened.
    const std::string size = std::to_string(rt.Screen().width) + "x" + std::to_string(rt.Screen().height);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no particular order; sorting puts Screen2 ahead of Screen3. The
    // first shot is expected to carry number 2.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with("Screen2_" + size + "_")) << names[0];
    EXPECT_TRUE(names[1].starts_with("Screen3_" + size + "_")) << names[1];
    // A name that climbs out of the screenshot folder must be refused with an exception.
    EXPECT_THROW(rt.GetPlatform().SaveScreenshot("../outside.png"), std::invalid_argument);
}

}  // namespace
