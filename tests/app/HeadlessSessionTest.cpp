// Whole headless runs on the built content: seeded runs report identically (apart from "wall_" keys), the
// state dump has its shape, and bad files stop the run with exit code 2 before anything is simulated.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/HeadlessSession.h"
#include "app/ReportRecorder.h"
#include "core/SettingsStoreHolder.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "managers/MData.h"
#include "tests/support/JsonFile.h"
#include "tests/support/TempFolder.h"

namespace apptest {
using testsupport::ReadJsonFile;
using testsupport::TempFolder;
namespace {

using Json = nlohmann::ordered_json;

// The name prefixes the profile, report and dump, so several runs can share one temporary folder
// without meeting each other's saved progress. Seed, frame count and autoplay are the same for
// each name, which the comparison of two runs relies on.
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

TEST(HeadlessSession, SeededRunsReportTheSameApartFromWallClockFigures) {
    TempFolder folder;
    std::ostringstream errors;
    auto first = SeededRun(folder, "a");
    auto second = SeededRun(folder, "b");
    const std::string input = folder.File("in.jsonl",
                                          "{\"t\":0.5,\"pointer\":\"down\",\"x\":100,\"y\":100}\n"
                                          "{\"t\":0.6,\"pointer\":\"up\",\"x\":100,\"y\":100}\n"
                                          "{\"t\":1.0,\"click\":\"LobbyScreen/Play\"}\n");
    // One script serves both runs, so their options differ only in the profile, report and dump
    // paths.
    first.inputFile = second.inputFile = input;
    ASSERT_EQ(app::HeadlessSession(first, errors).Run(), 0) << errors.str();
    ASSERT_EQ(app::HeadlessSession(second, errors).Run(), 0) << errors.str();
    const Json a = ReadJsonFile(*first.reportFile);
    const Json b = ReadJsonFile(*second.reportFile);
    EXPECT_TRUE(a.contains("wall_seconds"));
    // Wall-clock figures vary from run to run, so they are stripped from both sides before
    // comparing; the line above first makes sure that the report has such a key.
    EXPECT_EQ(app::StripWallKeys(a), app::StripWallKeys(b));
    EXPECT_EQ(a["seed"], 7);
    EXPECT_EQ(a["frames"], 240);
    // 240 frames at 60 per second are 4 s of game time, however long the run really took.
    EXPECT_NEAR(a["gameTime"].get<double>(), 4.0, 1e-9);
    EXPECT_TRUE(a["levels"].is_array());
    // The pointer down, the pointer up and the click count as one delivered event each.
    EXPECT_EQ(a["input"]["delivered"], 3);
    EXPECT_EQ(app::StripWallKeys(ReadJsonFile(*first.dumpStateFile)),
              app::StripWallKeys(ReadJsonFile(*second.dumpStateFile)));
}

TEST(HeadlessSession, TheReportOfARunTheGameQuitsItselfKeepsWhatTheModulesHad) {
    // The developer panel's reset quits the game: the runtime's shutdown destroys the input driver and the
    // autoplay player, and the report still names what they did up to the quit. The panel opens over play
    // (the autoplay player has started the level): the player lets go of the platform while it is open, so
    // the scripted click is the only press on it.
    TempFolder folder;
    std::ostringstream errors;
    auto options = SeededRun(folder, "reset");
    // Ten seconds are allowed, while the reset is clicked at 2.5 s, about frame 150. A count below
    // 600 therefore means that the game ended the run, not the frame limit.
    options.frames = 600;
    options.dumpStateFile.reset();
    options.inputFile = folder.File("in.jsonl",
                                    "{\"t\":1.5,\"key\":\"f2\"}\n"
                                    "{\"t\":2.5,\"click\":\"DevPanel/Panel/Reset\"}\n");
    app::HeadlessSession session(options, errors);
    ASSERT_EQ(session.Run(), 0) << errors.str();
    EXPECT_LT(session.Frames(), 600);  // the game quit itself
    const Json report = ReadJsonFile(*options.reportFile);
    EXPECT_EQ(report["input"]["delivered"], 2);
    ASSERT_EQ(report["input"]["clicks"].size(), 1u);
    EXPECT_EQ(report["input"]["clicks"][0]["found"], true);
    EXPECT_TRUE(report["autoplay"]["taps"].is_number());
}

// Whether some text on screen reads `text`.
bool Shows(engine::Runtime& rt, const std::string& text) {
    // The whole string must match, so a longer text that merely contains the message does not
    // count.
    for (const engine::ui::Text* t : rt.FindObjectsOfType<engine::ui::Text>())
        if (t->GetText() == text)
            return true;
    return false;
}

TEST(HeadlessSession, AFullDiskIsToldOnScreenAndTheProgressIsSavedOnceThereIsRoomAgain) {
    using Orvel::HyperCasualTemplate::Managers::MData;
    using Orvel::HyperCasualTemplate::Managers::SettingsStoreHolder;
    TempFolder folder;
    std::ostringstream errors;
    auto options = SeededRun(folder, "full");
    options.dumpStateFile.reset();
    options.reportFile.reset();
    app::HeadlessSession session(options, errors);
    // Counts the fillers that were stored. A write that throws skips the increment, so the next
    // smaller size tries the same number again and the stored names run from 0 to fillers - 1
    // without gaps.
    int fillers = 0;
    // Set before Prepare, because the store has to be opened with its cap and filled ahead of the
    // game's own writes. The 64 KiB cap stands in for a full disk without touching the real one.
    session.beforeInstall = [&](engine::HeadlessRuntime& rt) {
        // The profile's store with a size cap, filled up: the game's writes find no room.
        auto& store = rt.Holder<SettingsStoreHolder>()->Open(*options.profileDir, 64 * 1024);
        // Each size is written until the store refuses it: large values take most of the room,
        // then 64 and 1 byte use up what is left. With the large ones alone, the game's small
        // values might still fit. The inner loop has no end condition; the exception is its way
        // out.
        for (std::size_t size : {4096u, 64u, 1u}) {
            try {
                for (;; ++fillers)
                    store.SetString("filler" + std::to_string(fillers), std::string(size, 'x'));
            } catch (const engine::StoreWriteError&) {
            }
        }
    };
    // Prepare, Step and Finish are called one by one instead of Run, so that the test can read the
    // screen after each frame and free the store in the middle of the session.
    ASSERT_EQ(session.Prepare(), 0) << errors.str();
    engine::HeadlessRuntime& rt = session.Runtime();
    engine::SettingsStore& store = SettingsStoreHolder::Of(rt);
    bool toldUnsaved = false;
    // The screen is searched after each frame, so a message that shows only briefly is still seen.
    // The limit of 600 frames, ten seconds of game time, makes a missing message a failure instead
    // of an endless loop.
    for (int frame = 0; frame < 600 && !toldUnsaved; ++frame) {
        session.Step();
        toldUnsaved = Shows(rt, MData::kUnsavedMessage);
    }
    EXPECT_TRUE(toldUnsaved);

    // Frees the room through the store the session is using. The bound includes the number whose
    // last write was refused, one past the last filler stored.
    for (int i = 0; i <= fillers; ++i)
        store.DeleteKey("filler" + std::to_string(i));
    bool toldSaved = false;
    for (int frame = 0; frame < 600 && !toldSaved; ++frame) {
        session.Step();
        toldSaved = Shows(rt, MData::kSavedAgainMessage);
    }
    EXPECT_TRUE(toldSaved);
    // Only the presence of the keys is checked, not their values: the store was full before the
    // game could save, so a key found here was written after room was made.
    for (const char* key :
         {MData::PrefsNames::MONEY, MData::PrefsNames::CURRENT_LEVEL, MData::PrefsNames::SELECTED_SKIN,
          MData::PrefsNames::SOUND, MData::PrefsNames::VIBRATION})
        EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_EQ(session.Finish(), 0);
}

TEST(HeadlessSession, StateDumpShape) {
    TempFolder folder;
    std::ostringstream errors;
    auto options = SeededRun(folder, "dump");
    // One second of game time is enough, since this test looks at the form of the dump and not at
    // how far the game came.
    options.frames = 60;
    ASSERT_EQ(app::HeadlessSession(options, errors).Run(), 0) << errors.str();
    const Json dump = ReadJsonFile(*options.dumpStateFile);
    for (const char* key : {"frames", "gameTime", "contracts", "gui", "vibrations", "sounds", "analytics"})
        EXPECT_TRUE(dump.contains(key)) << key;
    EXPECT_EQ(dump["frames"], 60);
    for (const char* container : {"App.Common", "Modules.All"}) {
        const Json& c = dump["contracts"][container];
        EXPECT_TRUE(c["count"].is_number_unsigned()) << container;
        EXPECT_TRUE(c["unknownContracts"].is_number_unsigned()) << container;
    }
    // Either form is accepted, because so short a run need not have a GUI yet; when there is one,
    // its stack must be an array.
    EXPECT_TRUE(dump["gui"].is_null() || dump["gui"]["stack"].is_array());
    EXPECT_TRUE(dump["vibrations"]["pulses"].is_array());
    EXPECT_TRUE(dump["vibrations"]["total"].is_number_unsigned());
    EXPECT_TRUE(dump["sounds"].is_array());
    EXPECT_TRUE(dump["analytics"].is_array());
    // The player's data is checked only if its contract is registered by the end of the run; once
    // it is there, all five fields must be present.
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
    // Without a state dump, the report is the one output file that can fail, so the error text can
    // be compared exactly.
    options.dumpStateFile.reset();
    // The parent folder is missing and is not created for the report, so the write fails with the
    // system's own message. The two frames run normally; the exit code 2 comes from the report.
    options.reportFile = (folder.Path() / "no-such-dir" / "r.json").string();
    EXPECT_EQ(app::HeadlessSession(options, errors).Run(), 2);
    EXPECT_EQ(errors.str(),
              "wobblecrash: report: cannot write " + *options.reportFile + ": No such file or directory\n");
}

}  // namespace
}  // namespace apptest
