#pragma once
// The record behind --report: the run's seed, frames and game time, and one entry per level result.
//
// A level entry opens when play starts (BeginLevel: level number, template, money, game time) and takes its
// outcome when the level completes (EndLevel). Its "money after" is the money once the result screen's
// continue has paid the rewards, so it is settled when the next level starts or, for the last result, when
// the report is written (SettleMoney). Everything in the report comes from game time and game state, so two
// runs with the same seed and input produce identical reports; wall-clock figures only ever go under keys
// that start with "wall_", which comparisons leave out (StripWallKeys).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct LevelResult {
    int level = 0;  // as shown to the player (the level number plus one)
    int templateIndex = 0;
    bool win = false;
    double startTime = 0;
    double duration = 0;  // seconds of game time from play to result
    int damage = 0;
    int moneyBefore = 0;
    int moneyAfter = 0;
    int ballsLost = 0;
    int ragdollsKilled = 0;
};

struct RunFigures {
    std::uint64_t seed = 0;
    std::int64_t frames = 0;
    double gameTime = 0;
    double frameDelta = 0;
    double wallSeconds = 0;
};

class ReportRecorder {
public:
    void BeginLevel(int level, int templateIndex, int money, double gameTime);
    // Ignored without an open level (a result the recorder did not see start).
    void EndLevel(bool win, double gameTime, int damage, int ballsLost, int ragdollsKilled);
    // Settles "money after" of a completed level still waiting for it.
    void SettleMoney(int money);

    bool LevelOpen() const { return _open.has_value(); }
    int ResultCount() const { return static_cast<int>(_results.size()); }
    const std::vector<LevelResult>& Results() const { return _results; }

    nlohmann::ordered_json ToJson(const RunFigures& figures) const;

private:
    std::optional<LevelResult> _open;
    std::vector<LevelResult> _results;
    bool _moneyPending = false;
};

// A copy without the keys that start with "wall_", at every depth.
nlohmann::ordered_json StripWallKeys(const nlohmann::ordered_json& value);

// Writes `value` (indented, with a final newline) to `file`; returns false with `error` set on failure.
bool WriteJsonFile(const std::string& file, const nlohmann::ordered_json& value, std::string& error);

}  // namespace app
