/*
 * Exercises SettingsStore against real SQLite files in a temporary folder, covering typed values,
 * deletion, durability, and files that are damaged, foreign, newer or locked. Tests open a store
 * through the fixture's Options(), which points it at that folder and collects its diagnostics in
 * reports. Several tests close the store, or prepare the file before opening one, and alter the
 * database with the SQLite C API. They then compare file bytes, file names and reports to see what
 * the open did. Only one store may have the profile open at a time, so scopes decide when a reopen
 * can succeed.
 */
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {
using engine::SettingsStore;
using engine::StoreOpenError;
using engine::StoreWriteError;
namespace fs = std::filesystem;

// Holds the folder and the collected reports for one test. The diagnostics callback captures this,
// which stays valid because stores are locals of the test body and are destroyed before the
// fixture. Repeated calls to Options() feed the same list, so counts cover every store opened in
// the test unless it clears reports.
class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStore::Options Options() {
        SettingsStore::Options options;
        options.folder = folder.Path();
        options.diagnostics = [this](std::string_view line) { reports.emplace_back(line); };
        return options;
    }
    fs::path DbFile() const { return folder.Path() / SettingsStore::kDefaultFileName; }
    std::string ReadBytes(const fs::path& file) const {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Files in the profile whose name starts with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path());
        return found;
    }
    // Writes a plain SQLite file with the given ids, as another program (or a newer game) would.
    void WriteForeignDatabase(int applicationId, int userVersion) {
        // The extra table matters when applicationId is 0: that is SQLite's default, so only the
        // table shows that the file belongs to something else. A failed ASSERT here leaves this
        // helper, not the calling test.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbFile().c_str(), &db), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE other(x); PRAGMA application_id=" + std::to_string(applicationId) +
            "; PRAGMA user_version=" + std::to_string(userVersion) + ";";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    testsupport::TempFolder folder;
    std::vector<std::string> reports;
};

TEST_F(SettingsStoreTest, ValuesRoundTripByTypeAndSurviveReopening) {
    {
        // The inner scope closes this store before the next one opens; a second open of a profile
        // still in use is refused as busy.
        SettingsStore store(Options());
        store.SetInt("Money", -2147483647 - 1);
        store.SetFloat("Volume", 0.1f);
        store.SetString("SkinItemsData", R"([{"IsUnlocked":true}])");
        // The explicit length of 3 keeps the embedded NUL; built from the bare literal, the string
        // would end after the "a".
        store.SetString("Nul", std::string("a\0b", 3));
        store.SetInt("CurrentLevelNumber", 3);
        store.SetInt("CurrentLevelNumber", 4);  // overwrite
    }
    SettingsStore store(Options());
    EXPECT_EQ(store.GetInt("Money", 7), -2147483647 - 1);
    EXPECT_EQ(store.GetFloat("Volume", 7.f), 0.1f);
    EXPECT_EQ(store.GetString("SkinItemsData", "none"), R"([{"IsUnlocked":true}])");
    EXPECT_EQ(store.GetString("Nul"), std::string("a\0b", 3));
    EXPECT_EQ(store.GetInt("CurrentLevelNumber"), 4);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SettingsStoreTest, MissingKeyOrAnotherTypeAnswersTheDefault) {
    SettingsStore store(Options());
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "5");
    EXPECT_EQ(store.GetInt("absent", 11), 11);
    // Values are never converted between types: neither 2.5f nor the text "5" is readable as an
    // int, although the text would parse.
    EXPECT_EQ(store.GetInt("f", 11), 11);
    EXPECT_EQ(store.GetInt("s", 11), 11);
    EXPECT_EQ(store.GetFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(store.GetFloat("s", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetString("f", "d"), "d");
    // A key set with another type changes type.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(SettingsStoreTest, AHandEditedValueOfTheWrongClassReadsAsTheDefaultAndIsReported) {
    {
        SettingsStore store(Options());
        store.SetInt("Money", 5);
        store.SetInt("Big", 1);
    }
    // The rows are edited behind the store's back while it is closed. "Money" becomes text in a
    // row written as an int, and "Big" becomes 4294967296, which is 2^32 and would turn into 0 if
    // it were cut to 32 bits. Both must read as the default 9.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbFile().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE settings SET value = 'abc' WHERE key = 'Money';"
                           "UPDATE settings SET value = 4294967296 WHERE key = 'Big';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SettingsStore store(Options());
    EXPECT_EQ(store.GetInt("Money", 9), 9);
    EXPECT_EQ(store.GetInt("Big", 9), 9);
    // One report for each bad read, in the order of the reads, so the first one names "Money".
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("\"Money\""), std::string::npos) << reports[0];
}

TEST_F(SettingsStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    SettingsStore store(Options());
    store.SetInt("a", 1);
    store.SetString("b'; DROP TABLE settings; --", "x");  // keys are parameters, never SQL
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b'; DROP TABLE settings; --"));
    EXPECT_FALSE(store.HasKey("c"));
    store.DeleteKey("a");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    store.SetFloat("c", 1.f);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b'; DROP TABLE settings; --"));
    EXPECT_FALSE(store.HasKey("c"));
    store.SetInt("after", 1);  // the table is still there
    EXPECT_TRUE(store.HasKey("after"));
}

TEST_F(SettingsStoreTest, ASetThatReturnedSurvivesAKill) {
    // The child works on the same folder but has its own copy of memory, so anything it adds to
    // reports is lost. It must end here by signal or _exit; returning would run the rest of the
    // test program a second time.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            SettingsStore store(Options());
            store.SetInt("Money", 1234);
            store.SetString("SkinItemsData", "[]");
        } catch (...) {
            // Code 3 means the store threw, code 4 that the kill did not end the process; the
            // parent prints the code when no signal was seen.
            _exit(3);
        }
        ::kill(::getpid(), SIGKILL);  // the store's destructor never runs
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    SettingsStore store(Options());
    EXPECT_EQ(store.GetInt("Money"), 1234);
    EXPECT_EQ(store.GetString("SkinItemsData"), "[]");
}

TEST_F(SettingsStoreTest, ACorruptOrForeignFileIsKeptAsideAndReplaced) {
    struct Case {
        const char* name;
        const char* asidePrefix;
        std::function<void()> make;
    };
    // The prefix tells the two outcomes apart: a file SQLite cannot read is "corrupt", while a
    // readable database with another owner is "foreign". The last case has id 0 and version 0,
    // like a new database, and differs from one only by its table.
    const std::vector<Case> cases = {
        {"garbage bytes", "settings.sqlite3.corrupt-",
         [&] { std::ofstream(DbFile(), std::ios::binary) << std::string(5000, '\x5a'); }},
        {"foreign application id", "settings.sqlite3.foreign-", [&] { WriteForeignDatabase(0x1234, 1); }},
        {"no application id but tables", "settings.sqlite3.foreign-", [&] { WriteForeignDatabase(0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, so the single aside file and single report
        // expected below cannot come from the previous case. That case's store was closed at the
        // end of the loop body.
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        reports.clear();
        c.make();
        // Taken before the open, because afterwards the same path holds the replacement; the bytes
        // must turn up unchanged in the aside file.
        const std::string original = ReadBytes(DbFile());

        SettingsStore store(Options());
        EXPECT_FALSE(store.HasKey("Money"));
        store.SetInt("Money", 5);
        EXPECT_EQ(store.GetInt("Money"), 5);

        const auto aside = FilesStartingWith(c.asidePrefix);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(aside[0].string()), std::string::npos) << reports[0];
    }
}

TEST_F(SettingsStoreTest, ASecondOpenOfALockedProfileIsBusyAndTouchesNothing) {
    SettingsStore first(Options());
    first.SetInt("Money", 10);
    // The snapshot is compared before the first store writes again, so any difference would come
    // from the refused open.
    const std::string before = ReadBytes(DbFile());
    try {
        SettingsStore second(Options());
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below sees only what the constructor throws.
        FAIL() << "second open succeeded";
    } catch (const StoreOpenError& e) {
        EXPECT_EQ(e.GetKind(), StoreOpenError::Kind::Busy);
        EXPECT_EQ(e.File(), DbFile());
        EXPECT_NE(std::string(e.what()).find(DbFile().string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(DbFile()), before);
    EXPECT_EQ(first.GetInt("Money"), 10);
    first.SetInt("Money", 11);  // the first copy still owns the store
    EXPECT_TRUE(FilesStartingWith("settings.sqlite3.corrupt").empty());
}

TEST_F(SettingsStoreTest, AStoreOfANewerVersionStopsTheOpenAndTouchesNothing) {
    // The application id is the right one, so the version, one above the supported schema, is the
    // only reason to refuse. Such a file must stay in place, not be moved aside like a foreign
    // one.
    WriteForeignDatabase(SettingsStore::kApplicationId, SettingsStore::kSchemaVersion + 1);
    const std::string before = ReadBytes(DbFile());
    const auto writeTime = fs::last_write_time(DbFile());
    try {
        SettingsStore store(Options());
        FAIL() << "newer store opened";
    } catch (const StoreOpenError& e) {
        EXPECT_EQ(e.GetKind(), StoreOpenError::Kind::NewerVersion);
        EXPECT_NE(std::string(e.what()).find(DbFile().string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(DbFile()), before);
    // The time catches a rewrite that leaves identical bytes, which the comparison above would
    // miss.
    EXPECT_EQ(fs::last_write_time(DbFile()), writeTime);
    // The trailing dot excludes a file named just "settings.sqlite3" but counts journals and files
    // kept aside.
    EXPECT_EQ(FilesStartingWith("settings.sqlite3.").size(), 1u);  // only the lock file
    EXPECT_TRUE(reports.empty());
}

TEST_F(SettingsStoreTest, AMissingProfileFolderCannotOpen) {
    auto options = Options();
    // The open must not create a missing folder; it reports CannotOpen.
    options.folder = folder.Path() / "nope";
    try {
        SettingsStore store(options);
        FAIL();
    } catch (const StoreOpenError& e) {
        EXPECT_EQ(e.GetKind(), StoreOpenError::Kind::CannotOpen);
    }
}

// Root ignores file modes, so a full store is the failure the test can provoke for real.
TEST_F(SettingsStoreTest, AFailedWriteThrowsNamingTheKeyAndKeepsTheOldValue) {
    auto options = Options();
    options.maxSizeBytes = 64 * 1024;
    SettingsStore store(options);
    store.SetString("SkinItemsData", "small");
    try {
        // The value is 262144 bytes against a limit of 65536, so it cannot fit however the pages
        // are laid out, and SQLite answers that the database is full.
        store.SetString("SkinItemsData", std::string(256 * 1024, 'x'));
        FAIL() << "oversized write succeeded";
    } catch (const StoreWriteError& e) {
        EXPECT_EQ(e.Key(), "SkinItemsData");
        EXPECT_NE(e.SqliteMessage().find("full"), std::string::npos) << e.SqliteMessage();
        EXPECT_NE(std::string(e.what()).find("\"SkinItemsData\""), std::string::npos) << e.what();
    }
    // The failed overwrite must leave the earlier row intact and no half-finished statement that
    // would block the next write.
    EXPECT_EQ(store.GetString("SkinItemsData"), "small");
    store.SetInt("Money", 3);  // the store keeps working
    EXPECT_EQ(store.GetInt("Money"), 3);
}

TEST_F(SettingsStoreTest, ANanFloatIsRefusedLoudly) {
    SettingsStore store(Options());
    // SQLite stores a bound NaN as NULL, so without the refusal the number would be lost silently.
    EXPECT_THROW(store.SetFloat("f", std::numeric_limits<float>::quiet_NaN()), StoreWriteError);
    EXPECT_FALSE(store.HasKey("f"));
}

}  // namespace
