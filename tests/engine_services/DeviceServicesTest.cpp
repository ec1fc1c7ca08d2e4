// Boot clock, analytics sink, URL opener and haptics.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/AnalyticsSink.h"
#include "engine/services/BootClock.h"
#include "engine/services/Haptics.h"
#include "engine/services/UrlOpener.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace engine;

TEST(BootClock, CountsForwardFromBootAndTakesAnInjectedSource) {
    BootClock clock;
    const auto a = clock.Milliseconds();
    const auto b = clock.Milliseconds();
    EXPECT_GT(a, 0);
    EXPECT_GE(b, a);
    // The two readings happen at slightly different moments, so they are allowed to differ by up
    // to a second.
    EXPECT_NEAR(clock.Seconds(), static_cast<double>(BootClock::SystemMilliseconds()) / 1000.0, 1.0);
    // The source returns milliseconds, which Seconds converts: 12345 gives 12.345.
    BootClock fixed([] { return std::int64_t{12345}; });
    EXPECT_EQ(fixed.Milliseconds(), 12345);
    EXPECT_DOUBLE_EQ(fixed.Seconds(), 12.345);
}

TEST(AnalyticsSink, AppendsOneJsonLinePerEventAndKeepsThemInMemory) {
    testsupport::TempFolder folder;
    // A fixed instant in milliseconds since the Unix epoch makes the written time predictable:
    // 1798003812345 appears as 2026-12-23T05:30:12.345Z.
    const auto at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1798003812345));
    {
        AnalyticsSink sink({folder.Path(), {}, [&] { return at; }});
        sink.AppActivation();
        sink.CustomEvent("Level_start", "level", 1);
        sink.CustomEvent("Level_win", "level", 1);
        sink.LevelUp(2);
        // A raw newline would break the rule of one JSON document per line, a raw quote would end
        // the string early, and 0xff is not valid UTF-8, which JSON text requires.
        sink.CustomEvent("odd \"name\"\n\xff", "level", 3);  // escaped, invalid UTF-8 replaced
        ASSERT_EQ(sink.Events().size(), 5u);
        EXPECT_EQ(sink.Events()[1].event, "Level_start");
        EXPECT_EQ(sink.Events()[1].parameters, (nlohmann::json{{"level", 1}}));
    }
    // Opening the same folder again must keep the five lines already there, so the file ends up
    // with six.
    AnalyticsSink reopened({folder.Path(), {}, [&] { return at; }});
    reopened.CustomEvent("Level_fail", "level", 4);  // appends

    std::ifstream in(folder.Path() / AnalyticsSink::kFileName);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", "2026-12-23T05:30:12.345Z"},
                                        {"event", "app_activation"},
                                        {"parameters", nlohmann::json::object()}}));
    EXPECT_EQ(lines[1]["event"], "Level_start");
    EXPECT_EQ(lines[1]["parameters"]["level"], 1);
    EXPECT_EQ(lines[3]["event"], "level_up");
    EXPECT_EQ(lines[3]["parameters"]["level"], 2);
    EXPECT_EQ(lines[5]["event"], "Level_fail");
    for (const auto& line : lines)
        EXPECT_EQ(line.size(), 3u) << line.dump();  // time, event, parameters: nothing else
}

TEST(AnalyticsSink, AFileThatCannotBeOpenedIsReportedAndEventsStayInMemory) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / AnalyticsSink::kFileName);  // a folder in its way
    std::vector<std::string> reports;
    // The sink stays usable without its file: the failure is reported once, with the file name,
    // and LevelUp still records its event in memory.
    AnalyticsSink sink({folder.Path(), [&](std::string_view s) { reports.emplace_back(s); }, {}});
    sink.LevelUp(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(AnalyticsSink::kFileName), std::string::npos);
    EXPECT_EQ(sink.Events().size(), 1u);
}

// The opener takes lower-case https with a host, in ASCII without blanks or control characters,
// and refuses overlong addresses. A refusal makes Open return false and adds one report; an
// accepted address is recorded in order and reports nothing.
TEST(UrlOpener, AcceptsOnlyPlainHttpsAddresses) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.example.game&hl=en", true},
        {"https://a;rm", true},  // harmless: no shell ever sees it
        {"http://example.com", false},
        {"https://x y", false},
        {"file:///etc/passwd", false},
        {"https://a;rm -rf", false},
        {"https://", false},
        {"https:///path", false},
        {"HTTPS://example.com", false},
        {"javascript:alert(1)", false},
        {"https://a\nb", false},
        {"https://a\tb", false},
        {std::string("https://a\0b", 11), false},
        {"https://caf\xc3\xa9.example", false},
        {"", false},
        {"https://" + std::string(5000, 'a'), false},
    };
    std::vector<std::string> reports;
    UrlOpener opener(UrlOpener::Mode::Record, [&](std::string_view s) { reports.emplace_back(s); });
    std::vector<std::string> expectedOpened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 80));
        const std::size_t before = reports.size();
        EXPECT_EQ(opener.Open(c.url), c.accepted);
        EXPECT_EQ(reports.size(), before + (c.accepted ? 0 : 1));
        if (c.accepted)
            expectedOpened.push_back(c.url);
    }
    EXPECT_EQ(opener.Opened(), expectedOpened);
}

TEST(Haptics, RecordsEveryPulseWithItsTimeAndDrivesTheHook) {
    double now = 1.5;
    // The second argument bounds how many pulses are kept, while TotalPulses goes on counting:
    // after 2 + 3 pulses the total is 5, and the kept ones last 20, 21 and 22 ms.
    Haptics haptics([&] { return now; }, 3);
    std::vector<HapticPulse> device;
    haptics.SetDeviceHook([&](const HapticPulse& p) { device.push_back(p); });
    EXPECT_TRUE(haptics.IsSupported());
    haptics.Vibrate(10, 10);
    now = 2.0;
    haptics.DefaultVibration();
    ASSERT_EQ(device.size(), 2u);
    EXPECT_EQ(device[0].time, 1.5);
    EXPECT_EQ(device[0].durationMs, 10);
    EXPECT_EQ(device[0].amplitude, 10);
    EXPECT_EQ(device[1].durationMs, Haptics::kDefaultVibrationMs);
    // The default pulse carries amplitude -1. Of the explicit values tried below, 255 passes while
    // 256 and -2 are refused.
    EXPECT_EQ(device[1].amplitude, -1);

    for (int i = 0; i < 3; ++i)
        haptics.Vibrate(20 + i, 255);
    EXPECT_EQ(haptics.TotalPulses(), 5u);
    const auto kept = haptics.Pulses();  // the latest three, oldest first
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].durationMs, 20);
    EXPECT_EQ(kept[2].durationMs, 22);

    // Rejected arguments throw without recording a pulse, so the total stays 5.
    EXPECT_THROW(haptics.Vibrate(0), std::invalid_argument);
    EXPECT_THROW(haptics.Vibrate(10, 256), std::invalid_argument);
    EXPECT_THROW(haptics.Vibrate(10, -2), std::invalid_argument);
    EXPECT_EQ(haptics.TotalPulses(), 5u);
}

}  // namespace

namespace {
// A stand-in xdg-open on PATH that writes how many arguments it got and the first one.
TEST(UrlOpener, SpawnsXdgOpenWithTheAddressAsOneArgument) {
    testsupport::TempFolder folder;
    const auto script = folder.Path() / "xdg-open";
    const auto out = folder.Path() / "argv.txt";
    // The temporary stream closes at the end of this statement. The script must be written out and
    // closed before it runs, as Linux refuses to execute a file that is open for writing.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer that getenv returned. The old
    // value is put back at the end, since the whole test process shares the environment.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The temporary folder goes first, so its xdg-open is found before an installed one.
    setenv("PATH", (folder.Path().string() + ":" + oldPath).c_str(), 1);

    std::vector<std::string> reports;
    {
        engine::UrlOpener opener(engine::UrlOpener::Mode::Spawn,
                                 [&](std::string_view s) { reports.emplace_back(s); });
        // A shell would split this at ; & and | and would run $(id). A count of 1 and an unchanged
        // first argument show that the address arrives whole.
        const std::string url = "https://example.com/a;b&c=$(id)|x'\"`";
        EXPECT_TRUE(opener.Open(url));
        // The child runs on its own, so the test polls for its output, at most 200 times 10 ms, or
        // about 2 s.
        for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
            usleep(10000);
        // The shell creates the file before printf fills it, so its existence alone does not mean
        // that both lines are there.
        usleep(50000);
        std::ifstream in(out);
        std::string count, first;
        std::getline(in, count);
        std::getline(in, first);
        EXPECT_EQ(count, "1");
        EXPECT_EQ(first, url);
    }
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(reports.empty()) << reports.front();
}
}  // namespace
