// `wobblecrash render-previews` renders one transparent PNG per skin with the GL renderer: the ball fills
// the middle opaquely in the skin's own hue, the corners are clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/RenderPreviews.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(RenderPreviews, WritesATransparentPreviewOfEverySkinInItsColour) {
    const char* display = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY both count as having no display; the null test has to come
    // first, since reading through a null pointer would crash.
    if (display == nullptr || *display == 0) {
        GTEST_SKIP() << "no display";
    }
    testsupport::TempFolder folder;
    std::ostringstream out, errors;
    ASSERT_EQ(app::RunRenderPreviews(WC_TEST_CONTENT_DIR, folder.Path() / "previews", out, errors), 0)
        << errors.str();
    int skins = 0;
    // Names and colours are read from the content records, so a skin added to either page is
    // checked without touching this test. A key missing from a record makes at() throw, which
    // fails the test.
    for (const char* page : {"records/collection_page_1.json", "records/collection_page_2.json"}) {
        std::ifstream in(std::filesystem::path(WC_TEST_CONTENT_DIR) / page);
        const nlohmann::json record = nlohmann::json::parse(in);
        for (const auto& skin : record.at("skinItemConfigs")) {
            ++skins;
            const std::string name = skin.at("name").get<std::string>();
            const auto image =
                engine::render::LoadImageFile((folder.Path() / "previews" / (name + ".png")).string());
            ASSERT_EQ(image.width, app::kPreviewSize) << name;
            ASSERT_EQ(image.height, app::kPreviewSize) << name;
            // Two opposite corners are sampled, each two pixels in from the edges; index 3 is the
            // alpha channel.
            EXPECT_EQ(image.Pixel(2, 2)[3], 0) << name << ": the corner is clear";
            EXPECT_EQ(image.Pixel(image.width - 3, image.height - 3)[3], 0) << name;
            // The middle is opaque, and its strongest channel is the skin colour's strongest one.
            const auto middle = image.Pixel(image.width / 2, image.height * 5 / 8);
            EXPECT_EQ(middle[3], 255) << name;
            const auto color = skin.at("color").get<std::vector<float>>();
            // Gives the index of the largest channel, the first one on a tie: {0.2, 0.9, 0.1}
            // gives 1. Comparing indices rather than values lets shading change the brightness,
            // and stopping at begin() + 3 keeps alpha out of it. The record's colour must
            // therefore hold at least three numbers.
            const auto strongest = [](auto begin, auto end) { return std::max_element(begin, end) - begin; };
            EXPECT_EQ(strongest(middle.begin(), middle.begin() + 3),
                      strongest(color.begin(), color.begin() + 3))
                << name << " is not drawn in its colour";
        }
    }
    const std::string written = out.str();
    // The count runs over both pages, so a skin that is left out of the report or reported twice
    // fails here.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), skins) << "one line per file written";
}

}  // namespace
