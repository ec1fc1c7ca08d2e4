// The selected skin's look on the player's balls in play, from the authored collection records.
#include "tests/e2e/GameRun.h"

#include "engine/render/MeshRenderer.h"
#include "gameplay/Ball.h"

namespace e2etest {
namespace {

using Orvel::Wobblecrash::Components::Ball;

// The skin id is written to the profile before Start, because the running game holds the store's
// lock.
TEST(Skins, TheSelectedSkinDressesTheBallsInPlay) {
    const auto skins = AuthoredContent::Skins();
    ASSERT_GE(skins.size(), 9u);
    // Ids count from zero across all pages, so nine skins would give id 7; the size check above
    // keeps this from going negative.
    const int id = static_cast<int>(skins.size()) - 2;  // a skin of the last page, unlike the template's look
    const nlohmann::json& skin = skins[static_cast<std::size_t>(id)];
    testsupport::TempFolder folder;
    GameRun run(folder);
    run.SeedStore({{"SelectedSkinId", id}});
    ASSERT_TRUE(run.Start());
    // Autoplay is off in this run, so something has to tap play to get past the lobby.
    run.AddScreenTapper();
    ASSERT_TRUE(run.StepUntil([&] { return run.Session().Recorder().LevelOpen(); }, kStartUpSeconds, "play"));
    // An open level need not have a ball yet, and with none the loop below would check nothing.
    ASSERT_TRUE(
        run.StepUntil([&] { return !run.Runtime().FindObjectsOfType<Ball>().empty(); }, 5, "a spawned ball"));
    run.StepSeconds(0.1);
    auto expected = skin.at("color").get<std::vector<float>>();
    // A colour authored as three components gets alpha 1; one with four keeps its own.
    expected.resize(4, 1.f);
    const auto wanted = engine::Color{expected[0], expected[1], expected[2], expected[3]};
    const auto shared = run.Runtime().Holder<engine::Assets>()->Load<engine::render::Material>(
        skin.at("material").get<std::string>());
    for (Ball* ball : run.Runtime().FindObjectsOfType<Ball>()) {
        auto* mesh = ball->GetObject().GetComponentInChildren<engine::render::MeshRenderer>(true);
        ASSERT_NE(mesh, nullptr);
        const engine::render::Material* drawn = mesh->DrawnMaterial(0);
        ASSERT_NE(drawn, nullptr);
        // The colour is compared on the material actually drawn, the asset on the shared one.
        EXPECT_EQ(drawn->GetMainColor(), wanted) << skin.dump();
        EXPECT_EQ(mesh->GetSharedMaterial(), shared) << skin.dump();
    }
    run.End();
}

}  // namespace
}  // namespace e2etest
