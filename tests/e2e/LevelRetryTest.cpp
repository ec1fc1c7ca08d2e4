// A retry and the next level are built from the level templates the game read at start-up: with the level
// files gone from the content root, both still load (no file read, no parse at a level start).
#include <filesystem>

#include "tests/e2e/GameRun.h"

namespace e2etest {
namespace {

namespace fs = std::filesystem;

TEST(LevelStart, ARetryAndTheNextLevelReuseTheLevelsReadAtStartUp) {
    testsupport::TempFolder folder;
    const fs::path content = folder.Path() / "content";
    fs::copy(AuthoredContent::Root(), content, fs::copy_options::recursive);
    GameRun run(folder);
    run.options.contentDir = content.string();
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.StepUntil([&] { return run.ReadyLobby() != nullptr; }, kStartUpSeconds, "lobby"));
    const auto game = GameRun::Game();
    ASSERT_NE(game->Level(), nullptr);
    const std::string firstName(game->Level()->GetObject().Name());

    fs::remove_all(content / "levels");
    game->RestartLevel.Execute(false);
    ASSERT_NE(game->Level(), nullptr);
    EXPECT_EQ(game->Level()->GetObject().Name(), firstName);
    EXPECT_EQ(game->LvlNum.Value(), 0);

    game->LoadNextLevel.Execute();
    ASSERT_NE(game->Level(), nullptr);
    EXPECT_EQ(game->LvlNum.Value(), 1);
    run.StepSeconds(1);
    run.End();
}

}  // namespace
}  // namespace e2etest
