/*
 * Turns the argument list into Options or into one error text, without touching any file. A first
 * argument of validate, render-previews or balance selects a subcommand with its own small parser
 * that returns early; anything else goes through the general option loop. That loop checks each
 * value by itself and notes the option names in a list. Only after it are combinations checked,
 * when the mode is settled, so the options may come in any order. Parsing stops at the first
 * error.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace app {

namespace {

// Accepts the text only if the whole of it is a number that fits T: "12x", " 12", "+12", an empty
// text and an overflowing value are all refused. With an unsigned T a minus sign is refused too.
// After a failure the value in out must not be used, since "12x" has already stored 12.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// stod throws on text that is no number or is out of range, hence the handler. It also stops
// quietly at the first character it cannot use and accepts "inf" and "nan", which the two tests in
// the return refuse. "1/60" fails because only the "1" is consumed.
bool ParseSeconds(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails since "960x2" is not
// a number. The width and height may already be overwritten when this returns false, so the caller
// must report an error then.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 &&
           w <= 16384 && h <= 16384;
}

// Options that only make sense without a window, and those that only make sense with one.
const std::set<std::string> kHeadlessOnly = {"--delta",  "--until-results", "--input",
                                             "--report", "--dump-state",    "--level"};
// These two sets must match the "window only" and "headless only" groups in UsageText. An option
// in neither set works in both modes.
const std::set<std::string> kWindowOnly = {"--window", "--demo", "--screenshot-at"};

}  // namespace

// The subcommand words count only as the very first argument; later on they end up as unknown
// options. When the result holds an error, the options may be only partly filled.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "validate") {
        o.mode = Mode::Validate;
        // The count is checked first, so two folders are reported as such, even if one of them
        // looks like an option. Without a folder validateDir stays unset.
        if (args.size() > 2) {
            r.error = "validate takes at most one folder, got \"" + args[2] + "\"";
        } else if (args.size() == 2) {
            if (args[1].starts_with("--")) {
                r.error = "validate: unknown option \"" + args[1] + "\"";
            } else {
                o.validateDir = args[1];
            }
        }
        return r;
    }

    // The folder and --content may come in either order. The check at the end of each round
    // returns at once, so a later argument cannot replace the first error.
    if (!args.empty() && args[0] == "render-previews") {
        o.mode = Mode::RenderPreviews;
        for (std::size_t a = 1; a < args.size(); ++a) {
            if (args[a] == "--content") {
                // The increment consumes the value, which would otherwise be taken for the folder
                // in the next round.
                if (a + 1 < args.size())
                    o.contentDir = args[++a];
                else
                    r.error = "--content needs a value";
            } else if (args[a].starts_with("--")) {
                r.error = "render-previews: unknown option \"" + args[a] + "\"";
            } else if (o.previewsDir) {
                r.error = "render-previews takes one folder, got \"" + args[a] + "\" too";
            } else {
                o.previewsDir = args[a];
            }
            if (!r.ok())
                return r;
        }
        if (!o.previewsDir)
            r.error = "render-previews needs the folder to write the previews to";
        return r;
    }

    std::vector<std::string> seen;
    // Moves i on to the value, so the loop's own increment then reaches the next option. It
    // returns null only after setting the error. The pointer refers into args and needs no copy
    // while parsing lasts.
    auto value = [&](const std::string& name) -> const std::string* {
        if (i + 1 >= args.size()) {
            r.error = name + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // Refuses "0", "-3", "4x" and anything beyond int, and returns an empty optional with the
    // error set. Callers may store that result as it is, because the error ends the parse.
    auto positive = [&](const std::string& name, const std::string& text) -> std::optional<int> {
        int v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || v < 1) {
            r.error = name + " expects a positive integer, got \"" + text + "\"";
            return std::nullopt;
        }
        return v;
    };

    if (!args.empty() && args[0] == "balance") {
        o.mode = Mode::Balance;
        // Uses the shared i, since value() advances it; a loop variable of its own would read each
        // value again as an option.
        for (i = 1; i < args.size() && r.ok(); ++i) {
            const std::string& a = args[i];
            const std::string* v =
                (a == "--levels" || a == "--seeds" || a == "--jobs" || a == "--out") ? value(a) : nullptr;
            if (!v) {
                // A null pointer has two causes: a missing value, for which value() has already
                // set the error, or an option that is not known here. Only the second still needs
                // a message.
                if (r.ok())
                    r.error = "balance: unknown option \"" + a + "\"";
                break;
            }
            if (a == "--out") {
                o.balanceOut = *v;
            } else if (a == "--levels") {
                // "3-7" gives 3 and 7; a single "5" has no dash, so the first substr takes the
                // whole text and the range becomes 5 to 5. "-3" and "3-" fail because one half is
                // empty. If the first half is bad, the second is not parsed, which keeps the first
                // error. Whether the levels exist is checked in RunBalance, which knows their
                // number.
                const std::size_t dash = v->find('-');
                const auto first = positive(a, v->substr(0, dash));
                const auto last =
                    first && dash != std::string::npos ? positive(a, v->substr(dash + 1)) : first;
                if (first && last && *last < *first)
                    r.error = "--levels expects A-B with A <= B, got \"" + *v + "\"";
                o.balanceFirst = first;
                o.balanceLast = last;
            } else if (const auto n = positive(a, *v)) {
                (a == "--seeds" ? o.balanceSeeds : o.balanceJobs.emplace()) = *n;
            }
        }
        return r;
    }

    // An option given twice simply overwrites its earlier value, so the last one counts.
    for (; i < args.size() && r.ok(); ++i) {
        const std::string& a = args[i];
        // Only option names get here, because values are skipped by moving i. A file that happens
        // to be called "--demo" is thus not mistaken for the option in the checks below.
        seen.push_back(a);
        if (a == "--help" || a == "-h") {
            o.mode = Mode::Help;
        } else if (a == "--version") {
            // Keeps help ahead of the version, so --help --version and --version --help both show
            // the help.
            if (o.mode != Mode::Help)
                o.mode = Mode::Version;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.mode = Mode::Headless;
        } else if (a == "--profile" || a == "--content" || a == "--input" || a == "--report" ||
                   a == "--dump-state" || a == "--record" || a == "--replay") {
            const std::string* v = value(a);
            if (!v)
                break;
            // An empty argument is easily passed by a shell variable that is not set, so it is
            // refused here by name. Whether the path exists is not checked at this point.
            if (v->empty()) {
                r.error = a + " needs a non-empty path";
                break;
            }
            if (a == "--profile")
                o.profileDir = *v;
            if (a == "--content")
                o.contentDir = *v;
            if (a == "--input")
                o.inputFile = *v;
            if (a == "--report")
                o.reportFile = *v;
            if (a == "--dump-state")
                o.dumpStateFile = *v;
            if (a == "--record")
                o.recordFile = *v;
            if (a == "--replay")
                o.replayFile = *v;
        } else if (a == "--seed") {
            const std::string* v = value(a);
            // Parsed as unsigned 64-bit, so the full range up to 18446744073709551615 is accepted,
            // while "-1" is refused instead of wrapping around.
            std::uint64_t s = 0;
            if (!v)
                break;
            if (!ParseNumber(*v, s)) {
                r.error = "--seed expects a non-negative integer, got \"" + *v + "\"";
                break;
            }
            o.seed = s;
        } else if (a == "--window") {
            const std::string* v = value(a);
            if (!v)
                break;
            if (!ParseWindowSize(*v, o.windowWidth, o.windowHeight)) {
                r.error = "--window expects WIDTHxHEIGHT between 64 and 16384, got \"" + *v + "\"";
                break;
            }
        } else if (a == "--frames" || a == "--until-results") {
            const std::string* v = value(a);
            std::int64_t n = 0;
            if (!v)
                break;
            // Frame counts and result counts are ints where they are used: larger values are refused here
            // rather than wrapped into negatives there.
            const std::int64_t max = a == "--frames" ? kMaxFrames : kMaxResults;
            // The parse refuses what does not fit 64 bits and the comparison what exceeds the
            // limit, so the value is already in range when it is narrowed to int below.
            if (!ParseNumber(*v, n) || n <= 0 || n > max) {
                r.error =
                    a + " expects a positive integer up to " + std::to_string(max) + ", got \"" + *v + "\"";
                break;
            }
            if (a == "--frames")
                o.frames = n;
            else
                o.untilResults = static_cast<int>(n);
        } else if (a == "--delta") {
            const std::string* v = value(a);
            double d = 0;
            if (!v)
                break;
            // Zero must be refused, as game time would stand still and the run could not progress;
            // 1 itself is allowed. A fraction has to be written out, as in 0.0166667.
            if (!ParseSeconds(*v, d) || d <= 0 || d > 1) {
                r.error = "--delta expects seconds greater than 0 and at most 1, got \"" + *v + "\"";
                break;
            }
            o.delta = d;
        } else if (a == "--screenshot-at") {
            // Takes two values, so it does not go through value(), which fetches one. Both must be
            // present: with i = 0, three arguments are just enough.
            if (i + 2 >= args.size()) {
                r.error = "--screenshot-at needs FRAME and FILE";
                break;
            }
            std::int64_t f = 0;
            if (!ParseNumber(args[i + 1], f) || f <= 0 || f > kMaxFrames) {
                r.error = "--screenshot-at expects a positive frame number up to " +
                          std::to_string(kMaxFrames) + ", got \"" + args[i + 1] + "\"";
                break;
            }
            o.screenshotFrame = f;
            o.screenshotFile = args[i + 2];
            // Steps over both values; the loop's increment then moves on to the next option.
            i += 2;
        } else if (a == "--level") {
            // A bad number leaves startLevel empty, but the error set by positive() ends the loop,
            // so it cannot pass for "no level given".
            if (const std::string* v = value(a))
                o.startLevel = positive(a, *v);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--gui-demo") {
            o.guiDemo = true;
        } else if (a == "--graphics-demo") {
            o.graphicsDemo = true;
        } else {
            r.error = "unknown option \"" + a + "\"";
        }
    }
    // Help and version are answered without looking at combinations that would not matter to them.
    // A malformed or unknown option beside them is still an error.
    if (!r.ok() || o.mode == Mode::Help || o.mode == Mode::Version)
        return r;
    if (o.guiDemo && o.demo) {
        r.error = "--gui-demo cannot be used with --demo";
        return r;
    }
    // The check above has ruled out --demo together with --gui-demo, so exactly one of them is set
    // here and the message names the right one.
    if (o.graphicsDemo && (o.demo || o.guiDemo)) {
        r.error = std::string("--graphics-demo cannot be used with ") + (o.demo ? "--demo" : "--gui-demo");
        return r;
    }
    if (o.recordFile && o.replayFile) {
        r.error = "--record cannot be used with --replay";
        return r;
    }
    if (o.replayFile) {
        // The recording decides everything the run depends on.
        for (const char* taken :
             {"--seed", "--input", "--autoplay", "--delta", "--gui-demo", "--graphics-demo", "--demo"}) {
            // Looks at the names typed rather than at the options, because a value such as delta
            // has a default: giving that same value explicitly would otherwise go unnoticed.
            // Options not listed, such as --frames and --report, can still be combined with
            // --replay.
            if (std::find(seen.begin(), seen.end(), taken) != seen.end()) {
                r.error = std::string(taken) + " cannot be used with --replay (the recording holds it)";
                return r;
            }
        }
    }
    // For --replay the loop above has already refused the three demos, so in practice this catches
    // --record, which is why the message speaks of that alone.
    if ((o.recordFile || o.replayFile) && (o.demo || o.guiDemo || o.graphicsDemo)) {
        r.error = "--record plays the game; it cannot be used with --demo, --gui-demo or --graphics-demo";
        return r;
    }

    // Runs last because --headless may stand anywhere: "--report r.json --headless" is fine,
    // although the mode was not yet known when --report was read. The first offending option in
    // the order typed is the one reported.
    for (const std::string& a : seen) {
        if (o.mode == Mode::Headless && kWindowOnly.contains(a)) {
            r.error = a + " cannot be used with --headless";
        } else if (o.mode == Mode::Window && kHeadlessOnly.contains(a)) {
            r.error = a + " needs --headless";
        }
        if (!r.ok())
            break;
    }
    return r;
}

// The pieces are joined into one string literal, so the caller gets static text that it must not
// free. The text is written by hand: an option, default or limit changed in the parser has to be
// changed here as well.
const char* UsageText() {
    return "usage:\n"
           "  wobblecrash [options]                 play in a window\n"
           "  wobblecrash --headless [options]      no window, no audio device, a fixed frame delta\n"
           "  wobblecrash validate [DIR]            check a content root (default: the game's own)\n"
           "  wobblecrash render-previews DIR [--content DIR]   render the skin previews into DIR (PNG)\n"
           "  wobblecrash balance [--levels A-B] [--seeds N] [--jobs J] [--out DIR]   autoplay every level "
           "and\n"
           "                                        report wins, durations and damage per level "
           "(balance.json/html)\n"
           "  wobblecrash --version | --help\n"
           "\n"
           "options:\n"
           "  --profile DIR          keep everything the game writes in DIR (see \"files\" below)\n"
           "  --content DIR          read content from DIR instead of the installed content root\n"
           "  --seed N               seed the random generator with N (default: from the clock)\n"
           "  --verbose              also print notes (the seed used, screenshots) on stderr\n"
           "  --record FILE          record the session (seed, settings, input, frame times) into FILE\n"
           "  --replay FILE          play a recorded session back (with --headless: as fast as it can)\n"
           "  --frames N             stop after N frames\n"
           "  --autoplay             a built-in player plays (in a window, to watch it)\n"
           "  --gui-demo             the GUI demo scene instead of the game\n"
           "  --graphics-demo        the camera and image-effects showcase scene instead of the game\n"
           "window only:\n"
           "  --window WxH           window size in pixels (default 540x960)\n"
           "  --demo                 the renderer showcase\n"
           "  --screenshot-at FRAME FILE   save a PNG screenshot after drawing FRAME\n"
           "headless only:\n"
           "  --delta S              fixed frame delta in seconds (default 1/60)\n"
           "  --until-results N      stop after N level results\n"
           "  --input FILE           scripted input, one JSON object per line (docs/headless.md)\n"
           "  --report FILE          JSON report of the run (levels, money, seed)\n"
           "  --dump-state FILE      JSON state of the game at the end\n"
           "  --level N              start the profile at level N (1 = the first)\n"
           "\n"
           "keys:\n"
           "  drag (mouse or touch)  slide the platform\n"
           "  Escape                 back (closes a dialog)\n"
           "  F1                     debug console (log, \"Clear saved settings\")\n"
           "  F2                     developer panel (level number, reset)\n"
           "  F11                    fullscreen on and off\n"
           "  F12                    save a screenshot\n"
           "\n"
           "files (with --profile DIR, all of them go to DIR):\n"
           "  settings.sqlite3, analytics.jsonl  $XDG_DATA_HOME/wobblecrash (default "
           "~/.local/share/wobblecrash)\n"
           "  diagnostics.log (and .1)           $XDG_STATE_HOME/wobblecrash (default "
           "~/.local/state/wobblecrash)\n"
           "  screenshot-*.png                   $XDG_PICTURES_DIR/Wobblecrash (default "
           "~/Pictures/Wobblecrash)\n"
           "analytics.jsonl records play events locally only; the settings menu turns it off.\n"
           "\n"
           "exit codes: 0 done, 1 failure while running, 2 bad command line or unusable profile or files\n";
}

}  // namespace app
