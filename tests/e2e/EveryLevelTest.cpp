// Every authored level, one run each (seed 1, the autoplay player, a fresh profile set to that level):
// the level loads, plays and ends with a win or a fail in bounded game time, nothing escapes the arena
// and no body turns NaN. One test per level so that ctest runs them side by side.
#include <vector>

#include "app/Validate.h"
#include "tests/e2e/GameRun.h"

namespace e2etest {
namespace {

// Generous: the balance report's target is a 20-60 s median; a stranded ball drops out after 20 s.
constexpr double kLevelCapSeconds = 300;

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST(EveryLevelContent, TheContentRootValidates) {
    std::ostringstream out, err;
    EXPECT_EQ(app::RunValidate(AuthoredContent::Root(), out, err), 0) << err.str();
}

TEST_P(EveryLevel, PlaysToAResult) {
    const int level = GetParam();
    testsupport::TempFolder folder;
    GameRun run(folder);
    run.options.autoplay = true;
    run.options.startLevel = level;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.StepUntil([&] { return !run.Results().empty(); }, kStartUpSeconds + kLevelCapSeconds,
                              "the first result of level " + std::to_string(level)));
    EXPECT_EQ(run.Results()[0].level, level);
    const double frames = run.GameTime() * 60;
    const Json report = run.End();
    // The player plans when a landing or the figures change, which is far less often than every few frames.
    EXPECT_GT(report["autoplay"]["plans"].get<int>(), 0);
    EXPECT_LT(report["autoplay"]["plans"].get<double>(), frames / 6);
    EXPECT_EQ(report["arena"]["escapes"], 0);
    EXPECT_EQ(report["arena"]["nanBodies"], 0);
}

std::vector<int> LevelsToPlay() {
    std::vector<int> levels;
    for (int level = 1; level <= AuthoredContent().TemplateCount(); ++level)
        levels.push_back(level);
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Authored, EveryLevel, ::testing::ValuesIn(LevelsToPlay()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace e2etest
