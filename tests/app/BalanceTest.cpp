// The balance report's run folder: it clears only what a report wrote there and refuses a folder it did
// not create, so a mistyped --out never deletes the user's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Balance.h"
#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text = "x") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(BalanceRuns, AFolderItDidNotCreateIsRefusedAndKeptUnlessEmpty) {
    testsupport::TempFolder folder;
    const fs::path runs = folder.Path() / "runs";
    Write(runs / "thesis.txt");
    Write(runs / "level1-seed1" / "report.json");  // looks like a run, but no report marked the folder
    std::ostringstream errors;
    EXPECT_FALSE(app::PrepareBalanceRuns(runs, errors));
    EXPECT_NE(errors.str().find(runs.string()), std::string::npos) << errors.str();
    EXPECT_TRUE(fs::exists(runs / "thesis.txt"));
    EXPECT_TRUE(fs::exists(runs / "level1-seed1" / "report.json"));

    // The whole command refuses before it starts a run.
    auto parsed = app::ParseCommandLine({"balance", "--out", folder.Path().string(), "--seeds", "1"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    parsed.options.contentDir = WC_TEST_CONTENT_DIR;
    std::ostringstream runErrors;
    EXPECT_EQ(app::RunBalance(parsed.options, runErrors), app::kExitRefused);
    EXPECT_TRUE(fs::exists(runs / "thesis.txt"));
    EXPECT_FALSE(fs::exists(folder.Path() / "balance.json"));

    // A file where the folder should be is refused too; an empty folder or none at all is taken and marked.
    Write(folder.Path() / "file" / "runs");
    EXPECT_FALSE(app::PrepareBalanceRuns(folder.Path() / "file" / "runs", errors));
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / "file" / "runs"));
    fs::create_directories(folder.Path() / "empty" / "runs");
    for (const fs::path& taken : {folder.Path() / "empty" / "runs", folder.Path() / "new" / "runs"}) {
        EXPECT_TRUE(app::PrepareBalanceRuns(taken, errors)) << errors.str();
        EXPECT_TRUE(fs::is_regular_file(taken / app::kBalanceRunsMarker));
    }
}

TEST(BalanceRuns, AMarkedFolderLosesOnlyTheRunsAReportWrote) {
    testsupport::TempFolder folder;
    const fs::path runs = folder.Path() / "runs";
    std::ostringstream errors;
    ASSERT_TRUE(app::PrepareBalanceRuns(runs, errors)) << errors.str();
    for (const char* run : {"level1-seed1", "level12-seed20"}) {
        Write(runs / run / "report.json");
        Write(runs / run / "run.log");
        Write(runs / run / "profile" / "settings.sqlite3");
    }
    Write(runs / "level2-seed3" / "notes.txt");  // a run folder someone added a file to
    Write(runs / "level2-seed3" / "report.json");
    Write(runs / "keep.txt");
    Write(runs / "level-seedx" / "report.json");  // not a name a report writes
    const fs::path outside = folder.Path() / "outside";
    Write(outside / "precious.txt");
    fs::create_directory_symlink(outside, runs / "level3-seed1");

    ASSERT_TRUE(app::PrepareBalanceRuns(runs, errors)) << errors.str();
    EXPECT_FALSE(fs::exists(runs / "level1-seed1"));
    EXPECT_FALSE(fs::exists(runs / "level12-seed20"));
    EXPECT_TRUE(fs::exists(runs / "level2-seed3" / "notes.txt"));
    EXPECT_FALSE(fs::exists(runs / "level2-seed3" / "report.json"));
    EXPECT_TRUE(fs::exists(runs / "keep.txt"));
    EXPECT_TRUE(fs::exists(runs / "level-seedx" / "report.json"));
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));
    EXPECT_TRUE(fs::is_regular_file(runs / app::kBalanceRunsMarker));
}

}  // namespace
