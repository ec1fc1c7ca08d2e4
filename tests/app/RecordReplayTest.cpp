// Record and replay of whole headless sessions: a recorded run played back twice gives identical reports,
// with the recorded run's level results, money and settings store; a recording of other content, one that
// is not a recording, or one with a bad value is refused before anything runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/HeadlessSession.h"
#include "app/ReportRecorder.h"
#include "app/SessionRecording.h"
#include "tests/support/JsonFile.h"
#include "tests/support/TempFolder.h"

namespace apptest {
using testsupport::ReadJsonFile;
using testsupport::TempFolder;
namespace {

using Json = nlohmann::ordered_json;

// Builds the options for one playback. No seed, frame count or autoplay is set here, so whatever
// the replay report shows for them comes from the recording or the defaults. The name goes into
// both the profile folder and the report file, so "first" and "second" start from separate stores
// and neither overwrites the other's report.
app::Options Replay(const TempFolder& folder, const std::string& recording, const std::string& name) {
    app::Options o;
    o.mode = app::Mode::Headless;
    o.contentDir = WC_TEST_CONTENT_DIR;
    o.replayFile = recording;
    o.profileDir = (folder.Path() / (name + "-profile")).string();
    o.reportFile = (folder.Path() / (name + "-report.json")).string();
    return o;
}

TEST(RecordReplay, ARecordedSessionReplaysExactlyAndTwiceAlike) {
    TempFolder folder;
    std::ostringstream errors;
    app::Options record;
    record.mode = app::Mode::Headless;
    record.contentDir = WC_TEST_CONTENT_DIR;
    record.profileDir = (folder.Path() / "recorded-profile").string();
    record.seed = 11;
    record.autoplay = true;
    record.untilResults = 1;
    // The cap leaves 1,705 spare frames over the 5,295 needed. If a change to the game makes level
    // 1 take longer than the cap, the check for a non-empty "levels" below is there to catch it;
    // raise the cap then.
    record.frames = 7000;  // seed 11 finishes level 1 after 5,295 frames
    record.recordFile = (folder.Path() / "session.wcrec").string();
    record.reportFile = (folder.Path() / "recorded-report.json").string();
    // An ASSERT, because the replays below have nothing to read if recording failed. The same
    // error stream serves all three runs, so the empty check after them covers the recording as
    // well.
    ASSERT_EQ(app::HeadlessSession(record, errors).Run(), 0) << errors.str();

    const app::Options first = Replay(folder, *record.recordFile, "first");
    const app::Options second = Replay(folder, *record.recordFile, "second");
    ASSERT_EQ(app::HeadlessSession(first, errors).Run(), 0) << errors.str();
    ASSERT_EQ(app::HeadlessSession(second, errors).Run(), 0) << errors.str();
    EXPECT_EQ(errors.str(), "");

    // Kept whole here and put through StripWallKeys at the comparison below, so that both sides
    // have had the same keys taken out.
    const Json recorded = ReadJsonFile(*record.reportFile);
    const Json a = app::StripWallKeys(ReadJsonFile(*first.reportFile));
    const Json b = app::StripWallKeys(ReadJsonFile(*second.reportFile));
    EXPECT_EQ(a, b);
    // Two empty level lists would compare equal and prove nothing, so at least one finished level
    // is required first.
    ASSERT_FALSE(recorded["levels"].empty()) << "the autoplay player finished no level to compare";
    // Five chosen keys are compared rather than the whole report, as the two runs were started
    // with different options. Both documents are const, so operator[] cannot add a missing key:
    // each name listed here must be present in both reports.
    for (const char* key : {"seed", "frames", "gameTime", "levels", "store"})
        EXPECT_EQ(a[key], app::StripWallKeys(recorded)[key]) << key;
    EXPECT_EQ(a["replay"]["divergences"], 0);
}

// Three files are tried: a real recording with an altered header, valid JSON that is no recording,
// and a path where no file was made. Each must give exit code 2, its own message and no profile
// folder.
TEST(RecordReplay, OtherContentOrAnotherFileIsRefusedBeforeAnythingRuns) {
    TempFolder folder;
    std::ostringstream errors;
    app::Options record;
    record.mode = app::Mode::Headless;
    record.contentDir = WC_TEST_CONTENT_DIR;
    record.profileDir = (folder.Path() / "p").string();
    record.frames = 5;
    record.recordFile = (folder.Path() / "short.wcrec").string();
    ASSERT_EQ(app::HeadlessSession(record, errors).Run(), 0) << errors.str();

    // The same session, said to be recorded with other content.
    std::ifstream in(*record.recordFile);
    std::string header, rest, line;
    std::getline(in, header);
    // getline drops the line ends, so each one is put back; the frames then follow the new header
    // unchanged.
    while (std::getline(in, line))
        rest += line + "\n";
    Json h = Json::parse(header);
    // Just the content hash differs from a recording that ran, so the refusal can be traced to
    // this one value.
    h["content"] = "0123456789abcdef";
    const std::string other = folder.File("other.wcrec", h.dump() + "\n" + rest);
    // Well-formed JSON on purpose: the refusal has to come from what the line holds, not from a
    // syntax error.
    const std::string notOne = folder.File("not.wcrec", "{\"hello\": 1}\n");

    struct Case {
        std::string file;
        std::string message;
    };
    for (const Case& c :
         {Case{other, "was made with other content (content hash 0123456789abcdef"},
          Case{notOne, "not.wcrec:1: not a wobblecrash session recording"},
          Case{(folder.Path() / "missing.wcrec").string(), "missing.wcrec: cannot be read"}}) {
        SCOPED_TRACE(c.file);
        std::ostringstream refused;
        app::Options o = Replay(folder, c.file, "refused");
        EXPECT_EQ(app::HeadlessSession(o, refused).Run(), 2);
        EXPECT_NE(refused.str().find(c.message), std::string::npos) << refused.str();
        // All cases use the name "refused" and so the same profile path. A folder left by one case
        // would make the later ones fail here too, so look at the first failing trace.
        EXPECT_FALSE(std::filesystem::exists(*o.profileDir)) << "nothing is touched";
    }
}

// A hand-edited or damaged recording: every value is checked as it is read, so a bad one is refused with
// the file, the line and the value before anything runs, never a crash in the middle of the replay.
TEST(RecordReplay, ABadValueInARecordingIsRefusedNamingTheLineAndTheValue) {
    TempFolder folder;
    std::ostringstream errors;
    app::Options record;
    record.mode = app::Mode::Headless;
    record.contentDir = WC_TEST_CONTENT_DIR;
    record.profileDir = (folder.Path() / "p").string();
    record.frames = 2;
    record.recordFile = (folder.Path() / "short.wcrec").string();
    ASSERT_EQ(app::HeadlessSession(record, errors).Run(), 0) << errors.str();
    // The recorded frames are dropped and just the header is kept. Being genuine, it passes the
    // header checks, so each case gets as far as its own second line.
    std::ifstream in(*record.recordFile);
    std::string header;
    std::getline(in, header);

    struct Case {
        std::string frame;  // the recording's second line
        std::string message;
    };
    // 100,000 opened and closed lists form valid JSON, so the depth limit must stop them. With 8
    // levels allowed, the ninth bracket is the first one too many, hence column 9 in the message.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const Case& c : {
             Case{R"({"dt":0.02,"e":[["p",9,0,1,1,0,0]]})",
                  ":2: pointer phase 9 is not a whole number from 0 to 3"},
             Case{R"({"dt":0.02,"e":[["p",0,0,1e39,1,0,0]]})",
                  ":2: pointer coordinate 1e+39 is not a finite number"},
             Case{R"({"dt":0.02,"e":[["p",0,1e300,1,1,0,0]]})",
                  ":2: pointer button 1e+300 is not a whole number"},
             Case{R"({"dt":0.02,"e":[["k",100000,1]]})", ":2: key 100000 is not a whole number from 0 to"},
             Case{R"({"dt":0.02,"e":[["s",0,10,1]]})", ":2: screen width 0 is not a whole number from 1 to"},
             Case{R"({"dt":0.02,"e":[["p",0]]})", ":2: event [\"p\",0] has 2 values, not 7"},
             Case{R"({"dt":0.02,"e":[["jump"]]})", ":2: event [\"jump\"] has an unknown kind"},
             Case{R"({"dt":0.02,"e":5})", ":2: the frame's events are not a list"},
             Case{R"({"dt":0.02,"rating":"high"})", ":2: rating \"high\" is not a finite number"},
             Case{R"({"dt":1e400})", ":2: line 1, column"},
             Case{deep, ":2: line 1, column 9: values are nested more than 8 levels deep"},
         }) {
        // Cut to 60 characters because the deeply nested frame is 200,000 characters long.
        SCOPED_TRACE(c.frame.substr(0, 60));
        const std::string file = folder.File("bad.wcrec", header + "\n" + c.frame + "\n");
        std::ostringstream refused;
        app::Options o = Replay(folder, file, "refused");
        EXPECT_EQ(app::HeadlessSession(o, refused).Run(), 2);
        // Joining the file name to the message also checks the line number directly after it, as
        // in "bad.wcrec:2: rating".
        EXPECT_NE(refused.str().find("bad.wcrec" + c.message), std::string::npos) << refused.str();
        EXPECT_FALSE(std::filesystem::exists(*o.profileDir)) << "nothing is touched";
    }
}

}  // namespace
}  // namespace apptest
