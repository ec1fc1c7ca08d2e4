/*
 * Covers the small application helpers: number and version parsing, random and Cyrillic text,
 * virtual screen size, stored consent, the clock and click throttling. Pure functions are run
 * through tables of inputs and expected results. Helpers that depend on the engine get a World
 * first, which supplies the screen, settings store or clock they read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

#include "core/SettingsStoreHolder.h"
#include "core/ThrottledClick.h"
#include "core/UtilsApp.h"
#include "core/UtilsScreen.h"
#include "core/UtilsText.h"
#include "core/UtilsTime.h"
#include "engine/ui/RectTransform.h"
#include "tests/core/World.h"
#include "tests/support/TempFolder.h"

namespace {

namespace Utils = Tarnwick::Common::Misc::Utils;
using Utils::App::VersionNumber;
using Utils::UI::VirtualSize;

TEST(StringToFloat, CommasAreDecimalPointsAndBadTextIsNamed) {
    // Surrounding parentheses and a trailing minus both negate the number, and spaces around it
    // are ignored.
    const struct {
        const char* text;
        float expected;
    } numbers[] = {{"1,5", 1.5f}, {" -2.25 ", -2.25f}, {"(3)", -3.f},    {"4-", -4.f},
                   {"+.5", 0.5f}, {"1e3", 1000.f},     {"2,5E-1", 0.25f}};
    for (const auto& n : numbers)
        EXPECT_EQ(Utils::StringToFloat(n.text), n.expected) << n.text;
    // Once commas count as decimal points, "1,2.3" has two of them, and "1e99" is beyond the range
    // of float. Both must be refused rather than cut short or turned into infinity.
    for (const char* bad : {"", "abc", "1,2.3", "--1", "1 2", "1e99"}) {
        try {
            Utils::StringToFloat(bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            // The message has to quote the input as it was given, so a changed comma or trimmed
            // space would fail here.
            EXPECT_NE(std::string(e.what()).find('"' + std::string(bad) + '"'), std::string::npos)
                << e.what();
        }
    }
}

TEST(TextUtils, RandomStringsUseTheAlphabetAndCyrillicMeansRussianLetters) {
    coretest::World w;
    const std::string s = Utils::String::RandomString(200);
    EXPECT_EQ(s.size(), 200u);
    EXPECT_EQ(s.find_first_not_of(Utils::String::kRandomStringAlphabet), std::string::npos);
    // This relies on the length of 200, since a short random string could lack digits by chance.
    EXPECT_NE(s.find_first_of("0123456789"), std::string::npos);
    EXPECT_EQ(Utils::String::RandomString(0), "");

    // Ё and ё lie outside the contiguous range from А to я, so they need a check of their own.
    // U+04D0 is in the Cyrillic block but is not a Russian letter, so testing for the whole block
    // would be too wide.
    const struct {
        const char* text;
        bool cyrillic;
    } texts[] = {{"hello", false}, {"привет", true},  {"Ёлка", true},        {"АЯ", true},
                 {"ё", true},      {"mixed я", true}, {"Ӑ (U+04D0)", false}, {"", false}};
    for (const auto& t : texts)
        EXPECT_EQ(Utils::String::DoesContainCyrillicSymbols(t.text), t.cyrillic) << t.text;
}

TEST(ScreenUtils, VirtualSizeKeepsTheOrientation) {
    // From a side ratio of 1.5 upwards the short side becomes 750: 2340 * 750 / 1080 = 1625. Below
    // it the long side becomes 1334: 1000 * 1334 / 1400 = 952.9, rounded to 953. At exactly 1.5
    // the first rule wins and gives 1125.
    const struct {
        int width, height;
        VirtualSize expected;
    } screens[] = {
        {1080, 2340, {750, 1625}},                              // a tall phone
        {2340, 1080, {1625, 750}},  {1080, 1620, {750, 1125}},  // exactly 1.5
        {1000, 1400, {953, 1334}},                              // squat: the long side is fixed
        {1920, 1920, {1334, 1334}},
    };
    for (const auto& s : screens)
        EXPECT_EQ(Utils::UI::UIScreenSizeOf(s.width, s.height), s.expected) << s.width << "x" << s.height;

    coretest::World w;
    w.rt.SetScreen(engine::ScreenSettings::Make(1080, 2340, 420));
    EXPECT_EQ(Utils::UI::UIScreenSize(), (VirtualSize{750, 1625}));
    // Input pixels are scaled by 750 / 1080, so x = 540 becomes 375 and the top edge at 2340
    // becomes 1625.
    EXPECT_EQ(Utils::UI::InputToVirtualCoords({540, 2340}), engine::Vec2(375, 1625));
}

TEST(VersionUtils, ParseAndCompareComponentByComponent) {
    EXPECT_EQ(Utils::App::ParseVersion("1.2"), (VersionNumber{1, 2, 0}));
    // The leading "v " and the trailing word are skipped, and the third component is 0 even though
    // the text has a 7 there.
    EXPECT_EQ(Utils::App::ParseVersion("v 1.12.7 beta"), (VersionNumber{1, 12, 0}));
    for (const char* bad : {"1", "a.b", "1..2", "x1.y"})
        EXPECT_THROW(Utils::App::ParseVersion(bad), std::invalid_argument) << bad;

    // App 2.0.0 is refused when 1.2.0 is needed, because its middle 0 is below 2; a higher first
    // component does not make up for that.
    const struct {
        VersionNumber needed, app;
        bool playable;
    } cases[] = {
        {{1, 2, 0}, {2, 0, 0}, false},  // each component on its own
        {{1, 2, 0}, {1, 2, 0}, true},
        {{1, 2, 0}, {1, 3, 0}, true},
        {{1, 2, 1}, {1, 2, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::App::IsVersionPlayable(c.needed, c.app), c.playable) << c.app.x << "." << c.app.y;
}

TEST(AppUtils, GdprConsentIsTheStoredIntegerOne) {
    // Declared before the world so that it outlives it: locals are destroyed in reverse order, and
    // the settings store is opened in this folder.
    testsupport::TempFolder folder;
    coretest::World w;
    engine::SettingsStore& store =
        w.rt.Holder<Orvel::HyperCasualTemplate::Managers::SettingsStoreHolder>()->Open(folder.Path());
    EXPECT_FALSE(Utils::App::GdprConsent());
    Utils::App::SetGdprConsent(true);
    EXPECT_TRUE(Utils::App::GdprConsent());
    EXPECT_EQ(store.GetInt("GDPRConsent"), 1);
    // Other nonzero values do not count as consent; the comparison is with 1 exactly.
    store.SetInt("GDPRConsent", 2);
    EXPECT_FALSE(Utils::App::GdprConsent());
    Utils::App::SetGdprConsent(false);
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(store.GetInt("GDPRConsent", -1), 0);
}

TEST(TimeUtils, SecondsNowCountsFromYearOneInLocalTime) {
    const double now = Utils::Time::SecondsNow();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // 0001-01-01 to 1970-01-01 is 62,135,596,800 seconds (the .NET tick count 621355968000000000 / 10^7).
    const double expected = 62135596800.0 + static_cast<double>(t) + static_cast<double>(local.tm_gmtoff);
    // The two clock readings are taken one after the other and time() drops fractions of a second,
    // hence the tolerance.
    EXPECT_NEAR(now, expected, 2.0);
}

TEST(ThrottledClick, DropsClicksWithinHalfASecondOfUnscaledTime) {
    coretest::World w;
    auto& button = w.rt.CreateObject<engine::ui::RectTransform>("Button").AddComponent<engine::ui::Button>();
    int passed = 0;
    rx::Disposable sub =
        Tarnwick::Common::Extensions::IObservableExtensions::OnThrottledClickAsObservable(button).Subscribe(
            [&] { ++passed; });
    w.rt.Time().SetTimeScale(0);  // game time stands still; the throttle reads unscaled time
    button.Press();
    w.rt.Step(18);  // 0.3 s
    button.Press();
    EXPECT_EQ(passed, 1);
    // The press dropped at 0.3 s must not restart the window. Counted from that press, the next
    // one would come after only 0.25 s and be dropped too.
    w.rt.Step(15);  // 0.55 s after the first
    button.Press();
    EXPECT_EQ(passed, 2);
    sub.Dispose();
}

}  // namespace
