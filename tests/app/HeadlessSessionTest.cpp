// Whole headless runs on the built content: seeded runs report identically (apart from "wall_" keys), the
// state dump has its shape, and bad files stop the run with exit code 2 before anything is simulated.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/HeadlessSession.h"
#include "app/ReportRecorder.h"
#include "tests/support/TempFolder.h"

namespace apptest {
using testsupport::TempFolder;
namespace {

using Json = nlohmann::ordered_json;

app::Options SeededRun(const TempFolder& folder, const std::string& name) {
    app::Options o;
    o.mode = app::Mode::Headless;
    o.profileDir = (folder.Path() / (name + "-profile")).string();
    o.contentDir = WC_TEST_CONTENT_DIR;
    o.seed = 7;
    o.frames = 240;
    o.autoplay = true;
    o.reportFile = (folder.Path() / (name + "-report.json")).string();
    o.dumpStateFile = (folder.Path() / (name + "-state.json")).string();
    return o;
}

Json ReadJson(const std::string& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

TEST(HeadlessSession, SeededRunsReportTheSameApartFromWallClockFigures) {
    TempFolder folder;
    std::ostringstream errors;
    auto first = SeededRun(folder, "a");
    auto second = SeededRun(folder, "b");
    const std::string input = folder.File("in.jsonl",
                                          "{\"t\":0.5,\"pointer\":\"down\",\"x\":100,\"y\":100}\n"
                                          "{\"t\":0.6,\"pointer\":\"up\",\"x\":100,\"y\":100}\n"
                                          "{\"t\":1.0,\"click\":\"LobbyScreen/Play\"}\n");
    first.inputFile = second.inputFile = input;
    ASSERT_EQ(app::HeadlessSession(first, errors).Run(), 0) << errors.str();
    ASSERT_EQ(app::HeadlessSession(second, errors).Run(), 0) << errors.str();
    const Json a = ReadJson(*first.reportFile);
    const Json b = ReadJson(*second.reportFile);
    EXPECT_TRUE(a.contains("wall_seconds"));
    EXPECT_EQ(app::StripWallKeys(a), app::StripWallKeys(b));
    EXPECT_EQ(a["seed"], 7);
    EXPECT_EQ(a["frames"], 240);
    EXPECT_NEAR(a["gameTime"].get<double>(), 4.0, 1e-9);
    EXPECT_TRUE(a["levels"].is_array());
    EXPECT_EQ(a["input"]["delivered"], 3);
    EXPECT_EQ(app::StripWallKeys(ReadJson(*first.dumpStateFile)),
              app::StripWallKeys(ReadJson(*second.dumpStateFile)));
}

TEST(HeadlessSession, StateDumpShape) {
    TempFolder folder;
    std::ostringstream errors;
    auto options = SeededRun(folder, "dump");
    options.frames = 60;
    ASSERT_EQ(app::HeadlessSession(options, errors).Run(), 0) << errors.str();
    const Json dump = ReadJson(*options.dumpStateFile);
    for (const char* key : {"frames", "gameTime", "contracts", "gui", "vibrations", "sounds", "analytics"})
        EXPECT_TRUE(dump.contains(key)) << key;
    EXPECT_EQ(dump["frames"], 60);
    for (const char* container : {"App.Common", "Modules.All"}) {
        const Json& c = dump["contracts"][container];
        EXPECT_TRUE(c["count"].is_number_unsigned()) << container;
        EXPECT_TRUE(c["unknownContracts"].is_number_unsigned()) << container;
    }
    EXPECT_TRUE(dump["gui"].is_null() || dump["gui"]["stack"].is_array());
    EXPECT_TRUE(dump["vibrations"]["pulses"].is_array());
    EXPECT_TRUE(dump["vibrations"]["total"].is_number_unsigned());
    EXPECT_TRUE(dump["sounds"].is_array());
    EXPECT_TRUE(dump["analytics"].is_array());
    if (dump["contracts"]["App.Common"].contains("CData")) {
        const Json& data = dump["contracts"]["App.Common"]["CData"];
        for (const char* key :
             {"Money", "CurrentLevelNumber", "SelectedSkinId", "VibrationEnabled", "SoundEnabled"})
            EXPECT_TRUE(data.contains(key)) << key;
    }
}

TEST(HeadlessSession, BadInputFileStopsBeforeTheRun) {
    TempFolder folder;
    std::ostringstream errors;
    auto options = SeededRun(folder, "bad");
    options.inputFile = folder.File(
        "bad.jsonl", "{\"t\":1,\"key\":\"space\"}\n{\"t\":2,\"pointer\":\"tap\",\"x\":1,\"y\":1}\n");
    EXPECT_EQ(app::HeadlessSession(options, errors).Run(), 2);
    EXPECT_EQ(errors.str(), "wobblecrash: " + *options.inputFile +
                                ":2: field \"pointer\" must be \"down\", \"move\" or \"up\", got \"tap\"\n");
    EXPECT_FALSE(std::filesystem::exists(*options.profileDir)) << "nothing touched";
    EXPECT_FALSE(std::filesystem::exists(*options.reportFile));
}

TEST(HeadlessSession, UnwritableReportIsAnError) {
    TempFolder folder;
    std::ostringstream errors;
    auto options = SeededRun(folder, "unwritable");
    options.frames = 2;
    options.dumpStateFile.reset();
    options.reportFile = (folder.Path() / "no-such-dir" / "r.json").string();
    EXPECT_EQ(app::HeadlessSession(options, errors).Run(), 2);
    EXPECT_EQ(errors.str(),
              "wobblecrash: report: cannot write " + *options.reportFile + ": No such file or directory\n");
}

}  // namespace
}  // namespace apptest
