/*
 * Collects level results in play order and turns them, with the run's figures, into the JSON
 * report. At most one entry is open at a time; EndLevel moves it to the results and marks its
 * money as pending, and the next BeginLevel or an outside SettleMoney call fills that in.
 * StripWallKeys and WriteJsonFile work on finished JSON and share no state with the recorder.
 */
#include "app/ReportRecorder.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace app {

void ReportRecorder::BeginLevel(int level, int templateIndex, int money, double gameTime) {
    // Settles the previous result first, so its money after equals this level's money before: if
    // 150 is passed here, both read 150.
    SettleMoney(money);
    LevelResult r;
    r.level = level;
    r.templateIndex = templateIndex;
    r.moneyBefore = money;
    r.startTime = gameTime;
    // Replaces an entry that is still open, so a level restarted without a result leaves nothing
    // in the report.
    _open = r;
}

void ReportRecorder::EndLevel(bool win, double gameTime, int damage, int ballsLost, int ragdollsKilled) {
    if (!_open)
        return;
    LevelResult r = *_open;
    _open.reset();
    r.win = win;
    r.duration = gameTime - r.startTime;
    r.damage = damage;
    r.ballsLost = ballsLost;
    r.ragdollsKilled = ragdollsKilled;
    // Stands in until SettleMoney overwrites it; without settling, the level reads as having
    // earned nothing.
    r.moneyAfter = r.moneyBefore;
    _results.push_back(r);
    _moneyPending = true;
}

void ReportRecorder::SettleMoney(int money) {
    if (_moneyPending && !_results.empty())
        _results.back().moneyAfter = money;
    // Cleared so that a later call cannot change a result already settled.
    _moneyPending = false;
}

nlohmann::ordered_json ReportRecorder::ToJson(const RunFigures& figures) const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelResult& r : _results) {
        levels.push_back({{"level", r.level},
                          {"template", r.templateIndex},
                          {"result", r.win ? "win" : "fail"},
                          {"duration", r.duration},
                          {"damage", r.damage},
                          {"moneyBefore", r.moneyBefore},
                          {"moneyAfter", r.moneyAfter},
                          {"ballsLost", r.ballsLost},
                          {"ragdollsKilled", r.ragdollsKilled}});
    }
    nlohmann::ordered_json out;
    out["seed"] = figures.seed;
    out["frames"] = figures.frames;
    out["gameTime"] = figures.gameTime;
    out["frameDelta"] = figures.frameDelta;
    out["levels"] = std::move(levels);
    out["wall_seconds"] = figures.wallSeconds;
    // 120 game seconds in 4 wall seconds give 30; a zero wall time gives 0 instead of a division
    // by zero.
    out["wall_gameSecondsPerSecond"] = figures.wallSeconds > 0 ? figures.gameTime / figures.wallSeconds : 0.0;
    return out;
}

nlohmann::ordered_json StripWallKeys(const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto& [key, item] : value.items()) {
            if (!key.starts_with("wall_"))
                out[key] = StripWallKeys(item);
        }
        return out;
    }
    if (value.is_array()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& item : value)
            out.push_back(StripWallKeys(item));
        return out;
    }
    return value;
}

bool WriteJsonFile(const std::string& file, const nlohmann::ordered_json& value, std::string& error) {
    std::ofstream out(file, std::ios::trunc);
    if (out)
        out << value.dump(2) << '\n';
    // Pushes buffered text out before the state is tested, so a write that fails late is still
    // reported.
    out.flush();
    if (!out) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace app
