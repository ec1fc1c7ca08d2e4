/*
 * Feeds argument lists, without the program name, to the command line parser and reads back either
 * the filled options or the error text. Good lists must land in the right mode and fields; bad
 * ones must be refused with a message that tells the problem. The help text is checked against a
 * list kept by hand, so a new option has to be added there too. No run is started.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::Mode;
using app::ParseCommandLine;
using app::UsageText;

TEST(CommandLine, GoodCommandLines) {
    // Mixes switches that take no value, such as --autoplay, with options that take the next
    // argument, so a miscounted argument would shift what follows.
    auto r = ParseCommandLine({"--headless", "--delta", "0.02", "--frames", "300", "--autoplay", "--seed",
                               "42", "--report", "r.json", "--until-results", "3"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.mode, Mode::Headless);
    EXPECT_DOUBLE_EQ(r.options.delta, 0.02);
    EXPECT_EQ(r.options.frames, 300);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.reportFile, "r.json");
    EXPECT_EQ(r.options.untilResults, 3);

    // Without --headless the mode is Window. --screenshot-at takes two arguments, the frame and
    // then the file, and the window size is split at the x into width and height.
    r = ParseCommandLine(
        {"--window", "720x1280", "--profile", "/tmp/p", "--screenshot-at", "10", "shot.png"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.mode, Mode::Window);
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_EQ(r.options.screenshotFrame, 10);
    EXPECT_EQ(r.options.screenshotFile, "shot.png");

    r = ParseCommandLine({"validate", "some/dir"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.options.mode, Mode::Validate);
    EXPECT_EQ(r.options.validateDir, "some/dir");
    // The folder is optional for validate; left out, the field stays without a value rather than
    // becoming an empty path.
    EXPECT_FALSE(ParseCommandLine({"validate"}).options.validateDir.has_value());

    // Unlike validate, this command must have its folder, and an option such as --content may
    // follow it.
    r = ParseCommandLine({"render-previews", "out/dir", "--content", "c"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.mode, Mode::RenderPreviews);
    EXPECT_EQ(r.options.previewsDir, "out/dir");
    EXPECT_EQ(r.options.contentDir, "c");
}

TEST(CommandLine, VersionVerboseRecordAndReplay) {
    EXPECT_EQ(ParseCommandLine({"--version"}).options.mode, Mode::Version);
    // Help wins when both are given, even though --version comes first.
    EXPECT_EQ(ParseCommandLine({"--version", "--help"}).options.mode, Mode::Help);
    auto r = ParseCommandLine({"--headless", "--verbose", "--record", "session.wcrec", "--autoplay"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.verbose);
    EXPECT_EQ(r.options.recordFile, "session.wcrec");
    // A replay doesn't choose a mode: without --headless it runs in a window.
    r = ParseCommandLine({"--replay", "session.wcrec"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.mode, Mode::Window);
    EXPECT_EQ(r.options.replayFile, "session.wcrec");
    // The help names every option the parser takes.
    const std::string usage = UsageText();
    // A plain text search: besides options the list holds the F12 key and names of files, which
    // the help has to mention too.
    for (const char* option : {"--profile",       "--content",
                               "--seed",          "--verbose",
                               "--record",        "--replay",
                               "--frames",        "--autoplay",
                               "--gui-demo",      "--window",
                               "--demo",          "--screenshot-at",
                               "--delta",         "--until-results",
                               "--input",         "--report",
                               "--dump-state",    "--headless",
                               "validate",        "--version",
                               "render-previews", "F12",
                               "diagnostics.log", "analytics.jsonl",
                               "settings.sqlite3"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_NE(usage.find("--graphics-demo"), std::string::npos);
}

TEST(CommandLine, BadCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        // A part of the error message is enough, so some rows leave out its end.
        std::string expected;
    };
    // Several numbers lie past a limit: 2147483648 is one above the largest 32-bit int,
    // 18446744073709551616 one above the largest 64-bit unsigned value, and 1e400 is beyond a
    // double. Cut to 32 bits, 4294967296 would become 0 and 3000000000 would become -1294967296.
    // The last rows hold options that exclude each other.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "--seed expects a non-negative integer, got \"-3\""},
        {{"--window", "540"}, "--window expects WIDTHxHEIGHT"},
        {{"--headless", "--delta", "0"}, "--delta expects seconds greater than 0"},
        {{"--headless", "--delta", "abc"}, "got \"abc\""},
        {{"--headless", "--frames", "0"}, "--frames expects a positive integer"},
        {{"--headless", "--window", "100x100"}, "--window cannot be used with --headless"},
        {{"--report", "r.json"}, "--report needs --headless"},
        {{"--screenshot-at", "5"}, "--screenshot-at needs FRAME and FILE"},
        {{"validate", "a", "b"}, "validate takes at most one folder"},
        {{"render-previews"}, "render-previews needs the folder"},
        {{"render-previews", "a", "b"}, "render-previews takes one folder"},
        {{"render-previews", "a", "--bogus"}, "render-previews: unknown option \"--bogus\""},
        {{"--profile", ""}, "--profile needs a non-empty path"},
        // Counts beyond what the run keeps them in are refused, not wrapped into negatives.
        {{"--headless", "--until-results", "3000000000"},
         "--until-results expects a positive integer up to 1000000"},
        {{"--headless", "--until-results", "1000001"}, "--until-results expects a positive integer up to"},
        {{"--headless", "--frames", "2147483648"}, "--frames expects a positive integer up to 2147483647"},
        {{"--headless", "--frames", "99999999999999999999"}, "--frames expects a positive integer"},
        {{"--screenshot-at", "4294967296", "s.png"}, "--screenshot-at expects a positive frame number up to"},
        {{"--headless", "--delta", "1e400"}, "--delta expects seconds"},
        {{"--seed", "18446744073709551616"}, "--seed expects a non-negative integer"},
        {{"--record", "a", "--replay", "b"}, "--record cannot be used with --replay"},
        {{"--headless", "--replay", "r", "--seed", "3"}, "--seed cannot be used with --replay"},
        {{"--headless", "--replay", "r", "--autoplay"}, "--autoplay cannot be used with --replay"},
        {{"--record", "a", "--demo"}, "cannot be used with --demo"},
        {{"--graphics-demo", "--gui-demo"}, "--graphics-demo cannot be used with --gui-demo"},
        {{"--graphics-demo", "--demo"}, "--graphics-demo cannot be used with --demo"},
        {{"--record", "a", "--graphics-demo"}, "cannot be used with --demo, --gui-demo or --graphics-demo"},
    };
    for (const Case& c : cases) {
        const auto r = ParseCommandLine(c.args);
        // args[0] is printed to identify the row, so a row needs at least one argument.
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << "got: " << r.error;
    }
}
