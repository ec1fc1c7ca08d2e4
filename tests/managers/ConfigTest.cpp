/*
 * Checks the configuration records and the manager that publishes them. Most tests write small
 * record files into a World and load them through its assets, or fill a record by hand. One test
 * instead builds a bare headless runtime and loads the game's real content, so a broken reference
 * in an authored record shows up here. The last test follows the contract through registering,
 * disabling and enabling.
 */
#include <fstream>
#include <sstream>

#include "ManagersWorld.h"
#include "app/Registration.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/Assets.h"
#include "engine/physics/PhysicsContentTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace managerstest {
namespace {

TEST(CoreConfig, FreshRecordCarriesTheAuthoringDefaults) {
    const C::CoreConfig fresh;
    EXPECT_EQ(fresh.SkinnedRagdollExplosionColor, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(fresh.cyclingLevel, 0);
    EXPECT_EQ(fresh.humanMassCoef, 0.f);
    EXPECT_EQ(fresh.defaultColliderDamage, 0);
    EXPECT_TRUE(fresh.levels.empty() && fresh.levelRewards.empty() && !fresh.CollideFx);
    EXPECT_FLOAT_EQ(fresh.minSprayScale, 0.3f);
    EXPECT_FLOAT_EQ(fresh.lightUpScaleCoef, 1.05f);
    EXPECT_EQ(fresh.tutorialTapCount, 3);
    EXPECT_EQ(fresh.rateUsFrequency, 5);
    EXPECT_EQ(fresh.platformImpulsPower, 55);
    EXPECT_FLOAT_EQ(fresh.speedBounce, 60);
    EXPECT_FLOAT_EQ(fresh.timeBetweenDamageObstacle, 1);

    // The record's 47 fields in declaration order, under their authored names.
    const auto& fields = engine::FieldsOf<C::CoreConfig>().Fields();
    // Fatal, because the checks below index into the list. The names at positions 3 and 17 catch a
    // field moved or renamed in the middle, which the count and the two ends would not show.
    ASSERT_EQ(fields.size(), 47u);
    EXPECT_EQ(fields.front().name, "cyclingLevel");
    EXPECT_EQ(fields[3].name, "enenmyPrefabs");
    EXPECT_EQ(fields[17].name, "SkinnedRagdollExplosionColor");
    EXPECT_EQ(fields.back().name, "timeBetweenDamageObstacle");
}

TEST(CoreConfig, RecordFileWithOnlyItsTypeLoadsTheDefaults) {
    World w;
    // The 0 differs from the default of 5, so this also shows that a zero written in the file wins
    // over the default and is not taken as a missing value.
    w.Write("records/core.json", R"({"type": "CoreConfig", "rateUsFrequency": 0})");
    const auto core = w.assets.Load<C::CoreConfig>("records/core.json");
    EXPECT_EQ(core->rateUsFrequency, 0);
    EXPECT_EQ(core->SkinnedRagdollExplosionColor, engine::Color(1, 0, 0, 1));
}

// A string where a number belongs must stop the load. Both the path and the field name have to be
// in the message, so that an author can find the entry without a debugger.
TEST(CoreConfig, BadFieldIsAnErrorNamingTheFileAndField) {
    World w;
    w.Write("records/core.json", R"({"type": "CoreConfig", "speedBounce": "fast"})");
    try {
        w.assets.Load<C::CoreConfig>("records/core.json");
        // Reached only if the load did not throw. FAIL records the failure and returns from the
        // test, so it does not end up in the catch below.
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("records/core.json"), std::string::npos) << what;
        EXPECT_NE(what.find("speedBounce"), std::string::npos) << what;
    }
}

// The authored records of the game load, with every template, level and sound they name, from the content
// root the game reads (the build tree's, where the generated sounds are).
TEST(AuthoredRecords, LoadFromTheContentFolder) {
    // The types are registered, the content root set and the physics layers applied before the
    // first record is loaded.
    engine::HeadlessRuntime rt;
    app::RegisterAllTypes(rt);
    engine::Assets& assets = *rt.Holder<engine::Assets>();
    assets.SetRoot(WC_TEST_CONTENT_DIR);
    engine::ApplyAuthoredPhysicsLayers(rt);
    const auto core = assets.Load<C::CoreConfig>("records/core.json");
    EXPECT_FALSE(core->levelRewards.empty());
    // Every skin of the collection has a name, a preview sprite and a material that load, and a weight the
    // purchase can draw.
    std::size_t skins = 0;
    for (const char* page : {"records/collection_page_1.json", "records/collection_page_2.json"}) {
        for (const auto& skin : assets.Load<C::CollectionPageConfig>(page)->skinItemConfigs) {
            ++skins;
            EXPECT_FALSE(skin.name.empty()) << page;
            // A locked skin of weight 0 cannot be drawn, and once only such skins are left on a
            // page, a purchase there throws instead of unlocking.
            EXPECT_GT(skin.weight, 0) << page << " " << skin.name;
            EXPECT_NO_THROW(assets.Load<engine::render::Material>(skin.material)) << page << " " << skin.name;
            EXPECT_NO_THROW(assets.Load<engine::render::Sprite>(skin.preview)) << page << " " << skin.name;
        }
    }
    // A lower bound over both pages together, so adding skins to the content does not break the
    // test.
    EXPECT_GE(skins, 9u);
    const auto sound = assets.Load<C::SoundConfig>("records/sound.json");
    ASSERT_EQ(sound->SoundClips().size(), 9u);  // the five fixed kinds and the four contact sounds
    EXPECT_EQ(sound->Music().Clip()->name, "music");
    for (const auto& entry : sound->SoundClips())
        EXPECT_TRUE(entry.Clip()) << M::NameOf(entry.Type());
}

// The number of unlocked skins is the index into the prices, held at the last one: with prices 100
// and 200, one unlocked skin gives 200, and so do two or five.
TEST(CollectionPageConfig, PriceFollowsTheLadderAndKeepsItsLastStep) {
    C::CollectionPageConfig page;
    page.skinPrices = {100, 200};
    const std::pair<int, int> cases[] = {{0, 100}, {1, 200}, {2, 200}, {5, 200}};
    for (const auto& [unlocked, price] : cases)
        EXPECT_EQ(page.GetSkinItemPrice(unlocked), price) << unlocked << " unlocked";
    // An empty ladder has no last step to fall back on, so even the first price is an error.
    page.skinPrices.clear();
    EXPECT_THROW(page.GetSkinItemPrice(0), std::out_of_range);
}

TEST(MConfig, RegistersAtOnceAndWithdrawsWhenDisabled) {
    World w;
    w.WritePages({2});
    auto& config = w.AddConfig(R"({"type": "CoreConfig", "tutorialTapCount": 7})");
    // Keeping this contract while the manager is disabled lets the last check compare identity,
    // not just equal content.
    auto contract = App::Common().Resolve<M::CConfig>();
    ASSERT_TRUE(contract);
    // 7 is not the default, which is 3, so the value must have come from the file.
    EXPECT_EQ(contract->Core().tutorialTapCount, 7);
    ASSERT_EQ(contract->CollectionPages().size(), 1u);
    EXPECT_EQ(contract->CollectionPages()[0]->skinItemConfigs.size(), 2u);

    config.SetEnabled(false);
    // Neither the withdrawal nor the return further down needs a frame: no Step is run between
    // SetEnabled and Resolve.
    EXPECT_FALSE(App::Common().Resolve<M::CConfig>());
    config.SetEnabled(true);
    EXPECT_EQ(App::Common().Resolve<M::CConfig>(), contract) << "the same contract comes back";
}

}  // namespace
}  // namespace managerstest
