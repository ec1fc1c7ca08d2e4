#pragma once
// `wobblecrash balance`: plays every chosen level with the autoplay player, headless, once per seed, each
// run from a fresh profile set to that level and played until its first result, in parallel child
// processes of this executable (`--headless --autoplay --level L --seed S --until-results 1`). A run with
// no result within kStallSeconds of game time after play starts is a stall. It writes DIR/balance.json
// (one object per level) and DIR/balance.html (one inline-SVG bar chart per figure, no network), keeps
// each run's report and log under DIR/runs/, and shows a progress line on stderr.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

struct BalanceRun {
    int level = 0;
    int seed = 0;
    enum class Outcome { Win, Fail, Stall } outcome = Outcome::Stall;
    double duration = 0;  // game seconds from play to result (stalls: none)
    int damage = 0;
    int ballsLost = 0;
    int escapes = 0;
    int nanBodies = 0;
};

struct BalanceLevel {
    int level = 0;
    int runs = 0, wins = 0, fails = 0, stalls = 0;
    double medianDuration = 0, p90Duration = 0, medianDamage = 0, medianBallsLost = 0;
    int escapes = 0, nanBodies = 0;
};

constexpr double kStallSeconds = 300;

// Reads one run's report (missing or without a result: a stall).
BalanceRun ReadBalanceRun(int level, int seed, const std::filesystem::path& report);
// Per level, in level order.
std::vector<BalanceLevel> SummariseBalance(const std::vector<BalanceRun>& runs);
std::string BalanceJson(const std::vector<BalanceLevel>& levels);
std::string BalanceHtml(const std::vector<BalanceLevel>& levels, int seeds);

int RunBalance(const Options& options, std::ostream& errors);

}  // namespace app
