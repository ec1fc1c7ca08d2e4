/*
 * Checks that a shader collection named in a template is prepared when its helper is instantiated,
 * and that this happens once. The fixture writes a collection and two templates to a temporary
 * folder, which becomes the root of the assets. Make loads a template and instantiates it, and
 * that alone starts the warm-up. The results are read from the device's count of warmed variants
 * and from the log.
 */
#include <gtest/gtest.h>

#include "core/OrvelLog.h"
#include "core/World.h"
#include "engine/content/Assets.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/render/RenderContentTypes.h"
#include "engine/services/DeviceServices.h"
#include "graphics/GraphicsContentTypes.h"
#include "graphics/MShadersWarmUpHelper.h"
#include "tests/support/TempFolder.h"

namespace {
using Orvel::GameGraphics::MShadersWarmUpHelper;

// The folder is declared before the world, so the world is destroyed first and its files exist for
// as long as it does.
struct ShaderWarmUpTest : ::testing::Test {
    ShaderWarmUpTest() {
        Orvel::Utils::OrvelLog::SetGateOpen(true);
        engine::RegisterEngineContentTypes(w.rt);
        engine::render::RegisterRenderContentTypes(w.rt);
        Orvel::GameGraphics::RegisterGraphicsContentTypes(w.rt);
        std::filesystem::create_directories(folder.Path() / "records");
        std::filesystem::create_directories(folder.Path() / "templates");
        // Three variants of two shaders, as Lit appears with and without a keyword. This is where
        // the "Shaders 2 with variants 3" in the log comes from.
        folder.File("records/warm.json", R"({"type": "ShaderVariantCollection", "name": "Warm", "variants": [
            {"shader": "Lit"}, {"shader": "Lit", "keywords": ["TWO_TONE"]}, {"shader": "Unlit"}]})");
        folder.File("templates/with.json", R"({"name": "WarmUp", "components": [
            {"type": "MShadersWarmUpHelper", "Shaders": "records/warm.json"}]})");
        folder.File("templates/without.json",
                    R"({"name": "WarmUp", "components": [{"type": "MShadersWarmUpHelper"}]})");
        w.rt.Holder<engine::Assets>()->SetRoot(folder.Path());
    }
    ~ShaderWarmUpTest() override { Orvel::Utils::OrvelLog::SetGateOpen(false); }

    // Instantiating also enables the helper, so a collection named in the template is already
    // prepared when this returns. Errors in the content leave this method as exceptions.
    MShadersWarmUpHelper& Make(const std::string& tpl) {
        auto t = w.rt.Holder<engine::Assets>()->Load<engine::Template>("templates/" + tpl);
        return *engine::Instantiate(w.rt, *t).GetComponent<MShadersWarmUpHelper>();
    }
    // Keeps just the warm-up reports, so other messages in the log do not disturb the counts.
    std::vector<std::string> WarmLines() const {
        std::vector<std::string> out;
        for (const std::string& t : w.Texts(engine::LogKind::Log)) {
            if (t.starts_with("Shaders "))
                out.push_back(t);
        }
        return out;
    }
    testsupport::TempFolder folder;
    coretest::World w;
};

TEST_F(ShaderWarmUpTest, TheAuthoredCollectionIsPreparedOnEnableAndOnlyOnce) {
    MShadersWarmUpHelper& helper = Make("with.json");
    ASSERT_TRUE(helper.Shaders);
    EXPECT_EQ(helper.Shaders->variants.size(), 3u);
    // The test has not called WarmUp yet, so these three variants come from enabling the helper.
    EXPECT_EQ(engine::DeviceServices::Of(w.rt).Shaders().TotalVariantsWarmed(), 3);
    const auto lines = WarmLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Shaders 2 with variants 3 were warmed. (")) << lines[0];
    // The measured time differs from run to run, so the text is checked on both sides of it and
    // not as a whole.
    EXPECT_TRUE(lines[0].ends_with(" ms)")) << lines[0];

    helper.WarmUp();  // a second warm-up of a prepared collection does nothing, silently
    EXPECT_EQ(WarmLines().size(), 1u);
    EXPECT_EQ(engine::DeviceServices::Of(w.rt).Shaders().TotalVariantsWarmed(), 3);
}

TEST_F(ShaderWarmUpTest, WithoutACollectionNothingIsPreparedOrLogged) {
    MShadersWarmUpHelper& helper = Make("without.json");
    // Covers the explicit call as well as the one on enable: with an empty Shaders field both must
    // return without a log line.
    helper.WarmUp();
    EXPECT_TRUE(WarmLines().empty());
    EXPECT_EQ(engine::DeviceServices::Of(w.rt).Shaders().TotalVariantsWarmed(), 0);
}

TEST_F(ShaderWarmUpTest, AShaderCollectionFieldOfTheWrongKindIsAContentErrorNamingTheField) {
    // A number stands where the path of a collection is expected.
    folder.File("templates/bad.json", R"({"name": "WarmUp", "components": [
        {"type": "MShadersWarmUpHelper", "Shaders": 3}]})");
    try {
        Make("bad.json");
        // Reached only if Make did not throw. An exception of another type is not caught below and
        // fails the test too.
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Shaders"), std::string::npos) << e.what();
    }
}

}  // namespace
