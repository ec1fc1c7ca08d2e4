/*
 * Checks how a device score becomes a quality level, how that level is stored and applied, and how
 * settings text is parsed. The fixture joins a runtime, a settings store in a temporary folder and
 * a fake device rating. InitManager takes the stored level if there is one; otherwise it asks for
 * the rating, then stores and applies the result. Objects with a QualityDependent follow later
 * changes made through SetQuality. The parsing tests need no manager: they feed bad text to
 * GraphicsSettings::Parse directly, and once through the content loader.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/SettingsStoreHolder.h"
#include "core/World.h"
#include "engine/content/Assets.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/services/DeviceServices.h"
#include "graphics/GraphicsContentTypes.h"
#include "graphics/GraphicsSettings.h"
#include "graphics/QualityDependent.h"
#include "graphics/QualityManager.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace Orvel::GameGraphics;

// The order of the members matters: services is a reference obtained from w.rt, so w must be
// constructed before it.
struct QualityTest : ::testing::Test {
    QualityTest() {
        Orvel::Utils::OrvelLog::SetGateOpen(true);
        engine::RegisterEngineContentTypes(w.rt);
        w.rt.Holder<engine::Assets>()->SetRoot(WC_TEST_CONTENT_DIR);
        // The store lives in this test's own folder, so it starts without a saved level unless the
        // test writes one.
        store =
            &w.rt.Holder<Orvel::HyperCasualTemplate::Managers::SettingsStoreHolder>()->Open(folder.Path());
        services.Quality().SetLevelNames({"Low", "Medium", "High", "Ultra"});
        // The rating reads score when it is called, so a test may set the score after construction
        // as long as it does so before InitManager. The counter shows whether the device was rated
        // at all.
        services.SetRating(engine::DeviceRating([this] {
            ++ratings;
            return score;
        }));
    }
    // The limits are set after the component is created, so the manager must not need them before
    // GetRecommendedQuality or InitManager is called.
    QualityManager& Make() {
        auto& manager = w.rt.CreateObject("Quality").AddComponent<QualityManager>();
        manager._lowMaxScores = 10;
        manager._mediumMaxScores = 20;
        manager._highMaxScores = 30;
        return manager;
    }
    coretest::World w;
    testsupport::TempFolder folder;
    engine::SettingsStore* store = nullptr;
    engine::DeviceServices& services = engine::DeviceServices::Of(w.rt);
    float score = 0;
    int ratings = 0;
};

TEST_F(QualityTest, ScoreBandsPickTheLevel) {
    auto& manager = Make();
    // A limit belongs to the band below it: with limits 10, 20 and 30, a score of 10 is still Low
    // and 10.5 is Medium. 25 lies between 20 and 30 and gives High, and 35 is above the last limit
    // and gives Ultra.
    const std::pair<float, Quality> cases[] = {{0, Quality::Low},
                                               {10, Quality::Low},
                                               {10.5f, Quality::Medium},
                                               {25, Quality::High},
                                               {35, Quality::Ultra}};
    for (const auto& [s, expected] : cases) {
        // Replaces the fixture's counting rating; the score is copied into the lambda, so it does
        // not refer to the loop variable.
        services.SetRating(engine::DeviceRating([s = s] { return s; }));
        EXPECT_EQ(manager.GetRecommendedQuality(), expected) << s;
    }
}

TEST_F(QualityTest, FirstStartRatesOnceStoresAndAppliesTheLevel) {
    score = 25;
    auto& manager = Make();
    // The lookup by CQM must succeed already here, before InitManager has run.
    ASSERT_TRUE(Tarnwick::Common::Modules::Modules::All().Resolve<CQM>());
    manager.InitManager();
    EXPECT_EQ(manager.GetQuality(), Quality::High);
    // High is stored as its index 2. The default of -1 is no valid level, so a missing key cannot
    // pass for one.
    EXPECT_EQ(store->GetInt(QualityManager::QualityFileName, -1), 2);
    EXPECT_EQ(services.Quality().Level(), 2);
    EXPECT_EQ(services.Quality().TargetFrameRate(), 60);
    EXPECT_EQ(services.Quality().VSyncCount(), 0);
    const auto stored = nlohmann::json::parse(store->GetString(QualityManager::SettingsFileName));
    EXPECT_EQ(stored["CurrentSettings"]["GeneralAntiAliasing"], 2);
    manager.InitManager();  // a later start reads the stored level
    EXPECT_EQ(ratings, 1);
}

TEST_F(QualityTest, StoredLevelSkipsTheRatingAndDenseScreensDownsample) {
    // Written before InitManager, which then has no reason to rate the device; the untouched
    // counter below proves it.
    store->SetInt(QualityManager::QualityFileName, 1);
    // The screen must be set before InitManager, since the downsampling is written to the stored
    // settings during that call.
    w.rt.SetScreen(engine::ScreenSettings::Make(1440, 3200, 700));
    auto& manager = Make();
    manager.InitManager();
    EXPECT_EQ(manager.GetQuality(), Quality::Medium);
    EXPECT_EQ(ratings, 0);
    const auto stored = nlohmann::json::parse(store->GetString(QualityManager::SettingsFileName));
    EXPECT_EQ(stored["SettingLevels"]["Medium"]["GeneralDownsample"], 1);
}

TEST_F(QualityTest, QualityDependentFollowsSetQuality) {
    store->SetInt(QualityManager::QualityFileName, 1);
    auto& manager = Make();
    manager.InitManager();
    auto& heavy = w.rt.CreateObject("Heavy");
    auto& dependent = w.rt.CreateObject("Dependent").AddComponent<QualityDependent>();
    dependent._heavyObjects.push_back(engine::Handle<engine::SceneObject>(&heavy));
    // The dependent object gets a Step to apply the current Medium level, which switches the heavy
    // object off.
    w.rt.Step(1);
    EXPECT_FALSE(heavy.ActiveSelf());
    manager.SetQuality(Quality::High);
    // No Step in between: SetQuality reaches the dependent object within the call.
    EXPECT_TRUE(heavy.ActiveSelf());
}

TEST(GraphicsSettingsParse, BadValuesNameTheResourceAndMember) {
    // The inner handler checks the message and throws again, so that EXPECT_THROW still sees the
    // exception and checks its type.
    EXPECT_THROW(
        {
            try {
                GraphicsSettings::Parse(R"({"SettingLevels":{"Low":{"GeneralTargetFps":45}}})",
                                        "text/g.json");
            } catch (const GraphicsSettingsError& e) {
                EXPECT_STREQ(
                    e.what(),
                    "text/g.json: SettingLevels.Low.GeneralTargetFps: expected one of 30, 60, got 45");
                throw;
            }
        },
        GraphicsSettingsError);
    GraphicsSettings s = GraphicsSettings::Parse(R"({"SettingLevels":{}})", "x");
    // The text defines no levels, so choosing High must still give current settings, filled with
    // the default values.
    s.SetQualityLevel("High");
    ASSERT_NE(s.CurrentSettings(), nullptr);
    EXPECT_EQ(*s.CurrentSettings(), GraphicsSettings::Data{});
}

TEST(GraphicsSettingsParse, HostileTextIsAnErrorAndValidateChecksTheResourceLikeTheGame) {
    // Far deeper than the limit of 64, so the parser has to stop at the 65th bracket, which is the
    // column named in the error.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::pair<std::string, std::string> cases[] = {
        {deep, "(root): not valid JSON: line 1, column 65: values are nested more than 64 levels deep"},
        {R"({"SettingLevels":{"Low":{"GeneralTargetFps":1e400}}})", "number overflow parsing '1e400'"},
        {R"({"SettingLevels":{"Low":{"GeneralAntiAliasing":4294967297}}})",
         "SettingLevels.Low.GeneralAntiAliasing: integer 4294967297 is out of range"},
        {R"({"SettingLevels":{"Low":{"PostProcessEnabled":")" + std::string(10000, 'z') + R"("}}})",
         "SettingLevels.Low.PostProcessEnabled: expected true or false, got \"zzzz"},
        // A long string whose cut falls inside a character, a member name as long as the text.
        {R"({"SettingLevels":{"Low":{"PostProcessEnabled":")" + std::string(39, 'z') +
             "\u00e9\u00e9\u00e9\"}}}",
         "SettingLevels.Low.PostProcessEnabled: expected true or false, got \"zzzz"},
        {R"({"SettingLevels":{")" + std::string(10000, 'L') + R"(":1}})",
         "SettingLevels." + std::string(83, 'L') + "...: expected an object"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            GraphicsSettings::Parse(text, "text/g.json");
            ADD_FAILURE() << expected << ": parsed";
        } catch (const GraphicsSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
            // The message must stay short even when the text quoted in it is 10000 characters
            // long.
            EXPECT_LT(std::string(e.what()).size(), 300u);
        }
    }
    // Loading the resource runs the same parse: what the game would refuse is a content error.
    testsupport::TempFolder content;
    std::filesystem::create_directories(content.Path() / "text");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(content.Path() / QualityManager::SettingsResourcePath)
        << R"({"SettingLevels":{"Low":{"GeneralTargetFps":45}}})";
    coretest::World w;
    engine::RegisterEngineContentTypes(w.rt);
    RegisterGraphicsContentTypes(w.rt);
    w.rt.Holder<engine::Assets>()->SetRoot(content.Path());
    engine::ContentErrors errors;
    // Unlike Parse, the loader does not throw here: it returns an empty result and adds the
    // message to errors.
    EXPECT_FALSE(w.rt.Holder<engine::Assets>()->LoadAny(QualityManager::SettingsResourcePath, errors));
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_NE(errors.Messages()[0].find("SettingLevels.Low.GeneralTargetFps: expected one of 30, 60, got 45"),
              std::string::npos)
        << errors.Messages()[0];
}

}  // namespace
