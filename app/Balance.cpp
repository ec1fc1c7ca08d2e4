/*
 * Measures how the autoplay player fares per level by running this same executable as child
 * processes and condensing their reports. RunBalance queues one Job per level and seed and keeps a
 * limited number of children going through Launch. When a child ends, ReadBalanceRun turns its
 * report into a BalanceRun; after the last one SummariseBalance groups the runs by level, and
 * BalanceJson and BalanceHtml render that same summary. A child hands its result over only through
 * report.json in its own folder, so the report is read after the child has ended.
 */
#include "app/Balance.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "app/Validate.h"

// POSIX leaves this declaration to the program. Launch passes it on so that a child sees the same
// environment as the parent.
extern char** environ;

namespace app {

namespace {

namespace fs = std::filesystem;

// Loading and the lobby take a few seconds before play starts; the frame budget covers them.
constexpr double kSetupSeconds = 20;

// Interpolates linearly between the two sorted values around the wanted position. For {10, 20, 40}
// and q = 0.9 the position is 0.9 * 2 = 1.8, which gives 20 + 20 * 0.8 = 36. The vector is taken
// by value because it gets sorted; q must lie in 0..1, or the indices leave the vector.
double Quantile(std::vector<double> v, double q) {
    // Without this, size() - 1 would wrap around. It also makes a level whose runs all stalled
    // report 0 for its figures.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(pos));
    const auto hi = static_cast<std::size_t>(std::ceil(pos));
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

// Returns 0 for a file that is missing, is not valid JSON or has no "levels": parsing an unopened
// stream throws just as broken JSON does, so one handler covers these cases. The caller treats 0
// as a refusal.
int AuthoredLevelCount(const fs::path& contentDir, std::ostream& errors) {
    const fs::path core = contentDir / "records" / "core.json";
    std::ifstream in(core);
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        return static_cast<int>(j.at("levels").size());
    } catch (const std::exception& e) {
        errors << "wobblecrash: balance: " << core.string() << ": field \"levels\": " << e.what() << '\n';
        return 0;
    }
}

// One run to play. The folder is its own, because runs in parallel must not share a profile, a
// report or a log. The pid stays -1 until Launch has started the child, and is then what waitpid's
// answer is matched against.
struct Job {
    int level = 0;
    int seed = 0;
    fs::path dir;
    pid_t pid = -1;
};

// Starts one child and returns its pid without waiting for it, or -1 when it could not be started.
// The caller must reap the child.
pid_t Launch(const fs::path& self, const Options& options, Job& job) {
    fs::create_directories(job.dir / "profile");
    // The frame budget ends a child that never gets a result: with a delta of 1/60 it is about
    // (300 + 20) * 60 = 19200 frames. Setup may take less than its share, so a child can still
    // report a result after more than kStallSeconds of play; ReadBalanceRun sorts those out.
    const auto frames = static_cast<long long>((kStallSeconds + kSetupSeconds) / options.delta);
    std::vector<std::string> args = {self.string(),
                                     "--headless",
                                     "--autoplay",
                                     "--seed",
                                     std::to_string(job.seed),
                                     "--level",
                                     std::to_string(job.level),
                                     "--profile",
                                     (job.dir / "profile").string(),
                                     "--until-results",
                                     "1",
                                     "--frames",
                                     std::to_string(frames),
                                     "--report",
                                     (job.dir / "report.json").string()};
    if (options.contentDir) {
        args.push_back("--content");
        args.push_back(*options.contentDir);
    }
    // The pointers refer to the strings inside args, so args must be complete before this loop and
    // must outlive the spawn call. Adding a string later could move them all.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // The spawned program finds the end of its arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (job.dir / "run.log").string();
    // The order matters: descriptor 1 is opened on the log first, then 2 is made a copy of it. The
    // other way round, the child's stderr would go to the parent's stdout. Sharing one open file
    // also keeps the two streams from overwriting each other.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno, and the pid holds nothing
    // useful after a failure.
    return rc == 0 ? pid : -1;
}

// Whole numbers are written without decimals, others with one: 33 gives "33" and 66.67 gives
// "66.7".
std::string Num(double v) {
    std::ostringstream s;
    s.precision(v == std::floor(v) ? 0 : 1);
    s << std::fixed << v;
    return s.str();
}

// One bar chart: a bar per level, optional target band (lo..hi) drawn behind the bars.
std::string Chart(const std::string& title, const std::vector<BalanceLevel>& levels,
                  double (*value)(const BalanceLevel&), std::optional<double> lo, std::optional<double> hi,
                  const std::string& unit) {
    const double w = 760, h = 220, left = 48, bottom = 30, top = 14;
    // Starting at 1 keeps the scale above zero when every value is 0, as y() divides by it.
    double max = 1;
    for (const BalanceLevel& l : levels)
        max = std::max(max, value(l));
    if (hi)
        max = std::max(max, *hi);
    // Leaves a tenth of headroom above the tallest bar or the upper target: a highest value of 60
    // gives a scale up to 66.
    max *= 1.1;
    const double plotH = h - bottom - top;
    // Each level gets an equal slot of the 704 units between the margins, so ten levels get 70.4
    // each. An empty list must not divide by zero.
    const double step = levels.empty() ? 1 : (w - left - 8) / static_cast<double>(levels.size());
    // SVG's y grows downwards, so the value 0 maps to the lower edge (14 + 176 = 190) and max to
    // the upper edge (14).
    auto y = [&](double v) { return top + plotH - plotH * v / max; };
    std::ostringstream s;
    s << "<h2>" << title << "</h2>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\""
      << h << "\" viewBox=\"0 0 " << w << ' ' << h << "\">\n";
    if (lo || hi) {
        // A missing upper limit stretches the band to the top of the plot and a missing lower one
        // down to the axis. With both limits 0 the band has no height, and only the red bars show
        // a miss.
        const double a = y(hi.value_or(max)), b = y(lo.value_or(0));
        s << "<rect x=\"" << left << "\" y=\"" << a << "\" width=\"" << (w - left - 8) << "\" height=\""
          << (b - a) << "\" fill=\"#d8f3dc\"/>\n";
    }
    s << "<line x1=\"" << left << "\" y1=\"" << y(0) << "\" x2=\"" << (w - 8) << "\" y2=\"" << y(0)
      << "\" stroke=\"#333\"/>\n";
    for (int t = 0; t <= 4; ++t) {
        const double v = max * t / 4;
        s << "<text x=\"" << (left - 4) << "\" y=\"" << (y(v) + 4)
          << "\" font-size=\"10\" text-anchor=\"end\">" << Num(v) << "</text>\n";
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double v = value(levels[i]);
        // The limits themselves are on target: with 90..100, a level at exactly 90 stays blue.
        const bool off = (lo && v < *lo) || (hi && v > *hi);
        // The bar fills the middle 70 % of its slot, with 15 % free on either side; the label
        // below is centred on it by adding half the bar's width, 0.35 of a slot.
        const double x = left + step * static_cast<double>(i) + step * 0.15;
        s << "<rect x=\"" << x << "\" y=\"" << y(v) << "\" width=\"" << step * 0.7 << "\" height=\""
          << (y(0) - y(v)) << "\" fill=\"" << (off ? "#e63946" : "#457b9d") << "\"><title>level "
          << levels[i].level << ": " << Num(v) << unit << "</title></rect>\n";
        s << "<text x=\"" << (x + step * 0.35) << "\" y=\"" << (h - bottom + 14)
          << "\" font-size=\"10\" text-anchor=\"middle\">" << levels[i].level << "</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}

}  // namespace

// The outcome starts as a stall and changes only once a result within the time limit has been
// read, so each early return and each exception leaves a stall behind. RunBalance relies on this
// when it passes an empty path for a child that never started.
BalanceRun ReadBalanceRun(int level, int seed, const fs::path& report) {
    BalanceRun r;
    r.level = level;
    r.seed = seed;
    std::ifstream in(report);
    if (!in)
        return r;
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        // Read before the levels, so that escapes and NaN bodies count even for a run that reached
        // no result. The test comes first because j is const, and [] on a const object must not be
        // given an absent key.
        if (j.contains("arena")) {
            r.escapes = j["arena"].value("escapes", 0);
            r.nanBodies = j["arena"].value("nanBodies", 0);
        }
        const auto& levels = j.at("levels");
        if (levels.empty())
            return r;
        // One entry is enough, as the child is told to stop after its first result.
        const auto& first = levels.at(0);
        r.duration = first.at("duration").get<double>();
        r.damage = first.value("damage", 0);
        r.ballsLost = first.value("ballsLost", 0);
        // A result at 300 s still counts and one at 300.5 s is a stall. Any result other than
        // "win" is taken as a fail.
        if (r.duration <= kStallSeconds)
            r.outcome = first.at("result") == "win" ? BalanceRun::Outcome::Win : BalanceRun::Outcome::Fail;
    } catch (const std::exception&) {
        r.outcome = BalanceRun::Outcome::Stall;
    }
    return r;
}

std::vector<BalanceLevel> SummariseBalance(const std::vector<BalanceRun>& runs) {
    // The map puts the levels in ascending order, although the runs arrive in the order in which
    // the children finished. It holds pointers into runs, which must therefore stay unchanged
    // while it is in use.
    std::map<int, std::vector<const BalanceRun*>> byLevel;
    for (const BalanceRun& r : runs)
        byLevel[r.level].push_back(&r);
    std::vector<BalanceLevel> out;
    for (const auto& [level, list] : byLevel) {
        BalanceLevel l;
        l.level = level;
        std::vector<double> durations, damage, lost;
        for (const BalanceRun* r : list) {
            ++l.runs;
            l.escapes += r->escapes;
            l.nanBodies += r->nanBodies;
            // A stall counts in runs, escapes and NaN bodies but stays out of the quantiles, since
            // it has no duration to a result. The medians thus describe finished runs only: with
            // durations 30 and 50 and one stall the median is 40.
            if (r->outcome == BalanceRun::Outcome::Stall) {
                ++l.stalls;
                continue;
            }
            ++(r->outcome == BalanceRun::Outcome::Win ? l.wins : l.fails);
            durations.push_back(r->duration);
            damage.push_back(r->damage);
            lost.push_back(r->ballsLost);
        }
        l.medianDuration = Quantile(durations, 0.5);
        l.p90Duration = Quantile(durations, 0.9);
        l.medianDamage = Quantile(damage, 0.5);
        l.medianBallsLost = Quantile(lost, 0.5);
        out.push_back(l);
    }
    return out;
}

std::string BalanceJson(const std::vector<BalanceLevel>& levels) {
    // The ordered variant keeps the keys as listed here; plain json would sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const BalanceLevel& l : levels)
        list.push_back({{"level", l.level},
                        {"runs", l.runs},
                        {"wins", l.wins},
                        {"fails", l.fails},
                        {"stalls", l.stalls},
                        {"median_duration", l.medianDuration},
                        {"p90_duration", l.p90Duration},
                        {"median_damage", l.medianDamage},
                        {"median_balls_lost", l.medianBallsLost},
                        {"escapes", l.escapes},
                        {"nan_bodies", l.nanBodies}});
    nlohmann::ordered_json j;
    j["levels"] = std::move(list);
    return j.dump(2) + "\n";
}

// The targets stand twice, in the introductory sentence and as limits in the Chart calls, so they
// must be changed together. Charts called with nullopt for both limits have no target, and their
// bars stay blue.
std::string BalanceHtml(const std::vector<BalanceLevel>& levels, int seeds) {
    std::ostringstream s;
    s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Wobblecrash balance</title>\n"
         "<style>body{font-family:sans-serif;margin:24px;color:#222}h2{font-size:15px;margin:18px 0 4px}"
         "p{font-size:13px}</style></head><body>\n<h1>Balance: autoplay, "
      << seeds
      << " seeds per level</h1>\n<p>Green bands are the targets (at least 90 % wins, 20–60 s median, no "
         "stalls, escapes or NaN bodies); red bars are off target. Hover a bar for its value.</p>\n";
    // The 100.0 makes the division a floating-point one: 9 wins in 10 runs give 90, just on
    // target. The lambdas here capture nothing, which lets them convert to the plain function
    // pointer Chart takes.
    s << Chart(
        "Wins (% of runs)", levels,
        [](const BalanceLevel& l) { return l.runs ? 100.0 * l.wins / l.runs : 0.0; }, 90.0, 100.0, " %");
    s << Chart(
        "Stalls (no result in 300 s)", levels, [](const BalanceLevel& l) { return double(l.stalls); }, 0.0,
        0.0, "");
    s << Chart(
        "Fails", levels, [](const BalanceLevel& l) { return double(l.fails); }, std::nullopt, std::nullopt,
        "");
    s << Chart(
        "Median duration (game s)", levels, [](const BalanceLevel& l) { return l.medianDuration; }, 20.0,
        60.0, " s");
    s << Chart(
        "90th percentile duration (game s)", levels, [](const BalanceLevel& l) { return l.p90Duration; },
        std::nullopt, std::nullopt, " s");
    s << Chart(
        "Median damage", levels, [](const BalanceLevel& l) { return l.medianDamage; }, std::nullopt,
        std::nullopt, "");
    s << Chart(
        "Median balls lost", levels, [](const BalanceLevel& l) { return l.medianBallsLost; }, std::nullopt,
        std::nullopt, "");
    s << Chart(
        "Bodies escaping the arena", levels, [](const BalanceLevel& l) { return double(l.escapes); }, 0.0,
        0.0, "");
    s << Chart(
        "Bodies turned NaN", levels, [](const BalanceLevel& l) { return double(l.nanBodies); }, 0.0, 0.0, "");
    s << "</body></html>\n";
    return s.str();
}

// Refuses before any child starts when the content, the level range or the output folder is
// unusable. After that it returns success whatever the runs show: missed targets appear in the
// written files, not in the exit code.
int RunBalance(const Options& options, std::ostream& errors) {
    const fs::path contentDir = options.contentDir ? fs::path(*options.contentDir) : DefaultContentDir();
    const int count = AuthoredLevelCount(contentDir, errors);
    if (count <= 0)
        return kExitRefused;
    const int first = options.balanceFirst.value_or(1);
    const int last = options.balanceLast.value_or(count);
    if (last > count) {
        errors << "wobblecrash: balance: --levels " << first << '-' << last << ": there are " << count
               << " authored levels\n";
        return kExitRefused;
    }
    // hardware_concurrency may return 0 when the number is unknown. With no job allowed the loop
    // below would start nothing, so at least one is used.
    const int jobs = options.balanceJobs.value_or(std::max(1u, std::thread::hardware_concurrency()));
    const fs::path out(options.balanceOut);
    std::error_code ec;
    // Clears the reports of an earlier call, so that a child that dies early cannot be credited
    // with an old report.json. A folder that does not exist is no error here.
    fs::remove_all(out / "runs", ec);
    fs::create_directories(out / "runs", ec);
    if (ec) {
        errors << "wobblecrash: balance: cannot create " << (out / "runs").string() << ": " << ec.message()
               << '\n';
        return kExitRefused;
    }
    // The link names the running executable itself, so the children are the same program whatever
    // the working directory or PATH.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    std::vector<Job> pending;
    for (int level = first; level <= last; ++level)
        for (int seed = 1; seed <= options.balanceSeeds; ++seed)
            pending.push_back(
                {level, seed,
                 out / "runs" / ("level" + std::to_string(level) + "-seed" + std::to_string(seed))});
    // Jobs are taken from the back of the vector, so reversing it makes them start with the first
    // level and seed 1.
    std::reverse(pending.begin(), pending.end());
    const std::size_t total = pending.size();
    std::vector<Job> running;
    std::vector<BalanceRun> runs;
    int stalls = 0;
    auto progress = [&] {
        // The carriage return rewrites the same line, and the trailing blanks cover what is left
        // of a longer text, as when 10 running becomes 9. The flush is needed because no newline
        // follows.
        errors << "\rbalance: " << runs.size() << '/' << total << " runs, " << running.size() << " running, "
               << stalls << " stalls   " << std::flush;
    };
    progress();
    while (!pending.empty() || !running.empty()) {
        while (!pending.empty() && static_cast<int>(running.size()) < jobs) {
            Job job = pending.back();
            pending.pop_back();
            job.pid = Launch(self, options, job);
            if (job.pid < 0) {
                errors << "\nwobblecrash: balance: cannot start a run for level " << job.level << '\n';
                // A run that cannot start is still recorded, as a stall, so the level keeps its
                // full number of runs. The loop then goes straight on to the next job.
                runs.push_back(ReadBalanceRun(job.level, job.seed, {}));
                continue;
            }
            running.push_back(job);
        }
        int status = 0;
        // Blocks until some child ends, in whatever order. Its exit status is not looked at: the
        // report alone decides the outcome. A negative answer ends the loop, as when not one child
        // could be started.
        const pid_t done = ::waitpid(-1, &status, 0);
        if (done < 0)
            break;
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->pid != done)
                continue;
            BalanceRun r = ReadBalanceRun(it->level, it->seed, it->dir / "report.json");
            stalls += r.outcome == BalanceRun::Outcome::Stall ? 1 : 0;
            runs.push_back(r);
            // Erasing invalidates the iterator, so the report is read before this and the loop is
            // left right after.
            running.erase(it);
            break;
        }
        progress();
    }
    errors << '\n';
    const std::vector<BalanceLevel> levels = SummariseBalance(runs);
    // The unnamed stream is closed at the end of the statement, so each file is written out before
    // the message below names it.
    std::ofstream(out / "balance.json") << BalanceJson(levels);
    std::ofstream(out / "balance.html") << BalanceHtml(levels, options.balanceSeeds);
    errors << "balance: wrote " << (out / "balance.json").string() << " and "
           << (out / "balance.html").string() << '\n';
    return kExitOk;
}

}  // namespace app
