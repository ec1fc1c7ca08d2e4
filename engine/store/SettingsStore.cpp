/*
 * Opens a SQLite file of typed key/value settings, checks it before accepting it, then serves
 * reads and writes through statements prepared once. The constructor takes the file lock, then
 * runs OpenChecked, CreateOrUpgradeSchema and PrepareStatements in that order, since each needs
 * what the one before left in _db. Setters and deletes bind their values and finish in RunWrite,
 * while the typed getters go through FindTyped, read the row it stops on and reset the statement
 * themselves. The prepared statements are shared state, so each call must leave its statement
 * reset and unbound for the next. Failures surface as StoreOpenError, StoreWriteError or
 * StoreError, and a value that contradicts its type tag is reported and read as the default.
 */
#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include <fmt/core.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// RAII for a connection that is still being inspected; closes without a checkpoint so that looking at a
// file we end up refusing never rewrites it.
struct Connection {
    // Owned until Release() hands it over; null means there is nothing to close.
    sqlite3* db = nullptr;
    // Runs on each throw out of OpenChecked too, so a refused file does not leave its connection
    // open.
    ~Connection() {
        if (db)
            sqlite3_close_v2(db);
    }
    // Clears db before returning, so the destructor cannot close a handle that the caller now
    // owns.
    sqlite3* Release() {
        sqlite3* d = db;
        db = nullptr;
        return d;
    }
};

// Extended result codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
// 11, SQLITE_CORRUPT. Comparing rc directly would miss such variants once extended codes are
// switched on.
bool IsCorruptCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Same masking as above: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY.
bool IsBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// What the inspection of an existing file found.
enum class Verdict { Ours, Empty, Foreign, Corrupt, Newer, Busy, Unreadable };

// detail is the text for error messages and userVersion feeds the Newer message; OpenChecked acts
// on verdict alone.
struct Inspection {
    Verdict verdict = Verdict::Ours;
    std::string detail;
    int userVersion = 0;
};

// Runs a query whose first column is one integer.
int QueryInt(sqlite3* db, const char* sql, int* out) {
    // *out is written only when a row arrives, so a caller's initial value survives a failure. A
    // query without rows returns SQLITE_DONE, which callers comparing with SQLITE_OK treat as a
    // failure.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            *out = sqlite3_column_int(stmt, 0);
            rc = SQLITE_OK;
        }
    }
    // Finalizing a null statement is a no-op, so a failed prepare needs no separate path.
    sqlite3_finalize(stmt);
    return rc;
}

// Classifies the file by reads alone, cheapest first: header numbers and object count, then
// ownership, then version, then the page check. A brand-new zero-length file reads as 0, 0 and 0
// and comes out as Empty.
Inspection Inspect(sqlite3* db) {
    Inspection result;
    int applicationId = 0;
    int rc = QueryInt(db, "PRAGMA application_id", &applicationId);
    if (rc == SQLITE_OK)
        rc = QueryInt(db, "PRAGMA user_version", &result.userVersion);
    int objects = 0;
    if (rc == SQLITE_OK)
        rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", &objects);
    // A file that is not a SQLite database at all fails here with SQLITE_NOTADB, so it counts as
    // Corrupt rather than Foreign. Only Corrupt and Foreign lead to a rename; a busy or unreadable
    // file must not fall into either.
    if (rc != SQLITE_OK) {
        result.detail = sqlite3_errmsg(db);
        result.verdict = IsCorruptCode(rc) ? Verdict::Corrupt
                         : IsBusyCode(rc)  ? Verdict::Busy
                                           : Verdict::Unreadable;
        return result;
    }
    // Ownership is settled before the version, because user_version in another application's file
    // says nothing about this schema.
    if (applicationId != SettingsStore::kApplicationId) {
        // An id of 0 with nothing inside is a file whose creation never committed: ours to initialise.
        if (applicationId == 0 && objects == 0)
            result.verdict = Verdict::Empty;
        else {
            // Also reached with id 0 when the file holds objects: it has someone's content, so it
            // must not be initialised as ours.
            result.verdict = Verdict::Foreign;
            result.detail = fmt::format("application id {:#x}, expected {:#x}", applicationId,
                                        SettingsStore::kApplicationId);
        }
        return result;
    }
    // Decided before the integrity check, so a newer file is refused in place even if that check
    // would have failed. With kSchemaVersion at 1, versions 0 and 1 go on and 2 stops here.
    if (result.userVersion > SettingsStore::kSchemaVersion) {
        result.verdict = Verdict::Newer;
        return result;
    }
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // quick_check answers a single row "ok" for a sound file and otherwise rows describing
        // problems; the first one is enough for the verdict and becomes the detail.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!text || std::strcmp(text, "ok") != 0) {
            result.verdict = Verdict::Corrupt;
            result.detail = text ? text : "integrity check failed";
        }
    } else {
        // No row means the check itself could not run, so the result code is sorted as above: a
        // lock met here must not be taken for corruption.
        result.detail = sqlite3_errmsg(db);
        result.verdict = IsCorruptCode(rc) ? Verdict::Corrupt
                         : IsBusyCode(rc)  ? Verdict::Busy
                                           : Verdict::Unreadable;
    }
    sqlite3_finalize(stmt);
    return result;
}

// Fixed-width fields from year down to second make names with the same prefix sort by time. The
// result has 15 characters, well within the buffer.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

// Renames the database and its journal companions to "<file>.<reason>-<stamp>[-n]"; returns the new name.
fs::path SetAside(const fs::path& file, const char* reason) {
    // For settings.sqlite3 and reason "corrupt" the base is settings.sqlite3.corrupt- plus the
    // stamp. Two renames within one second would collide, so the loop tries base-2, base-3 and so
    // on until a name is free.
    const std::string base = fmt::format("{}.{}-{}", file.string(), reason, UtcStamp());
    fs::path target = base;
    for (int n = 2; fs::exists(target); ++n)
        target = fmt::format("{}-{}", base, n);
    // This rename throws on failure, and OpenChecked turns that into CannotOpen. The companions
    // below use an error code instead, so failing to move one does not undo or stop the operation.
    fs::rename(file, target);
    // SQLite finds a journal by appending its suffix to the database name. The suffix therefore
    // goes after the new name, which keeps unmerged WAL content with its database and away from
    // the fresh file.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const fs::path from = file.string() + companion;
        std::error_code ec;
        if (fs::exists(from, ec))
            fs::rename(from, target.string() + companion, ec);
    }
    return target;
}

}  // namespace

// Either leaves the store fully usable or throws with the lock and database released. Steps that
// fail after the lock is taken are undone here, because the destructor does not run for an object
// whose constructor threw.
SettingsStore::SettingsStore(Options options) : _options(std::move(options)) {
    _file = _options.folder / _options.fileName;
    std::error_code ec;
    if (!fs::is_directory(_options.folder, ec))
        throw StoreOpenError(StoreOpenError::Kind::CannotOpen, _file,
                             fmt::format("settings store {}: the profile folder {} does not exist",
                                         _file.string(), _options.folder.string()));

    // The profile lock comes first: a second copy of the game must not even read the database.
    const fs::path lockFile = _file.string() + ".lock";
    // O_CLOEXEC keeps the descriptor out of programs this process executes; an inherited copy
    // would hold the flock after the store had closed its own.
    _lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lockFd < 0)
        throw StoreOpenError(StoreOpenError::Kind::CannotOpen, _file,
                             fmt::format("settings store {}: cannot open lock file {}: {}", _file.string(),
                                         lockFile.string(), std::strerror(errno)));
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
    // copy to exit.
    if (::flock(_lockFd, LOCK_EX | LOCK_NB) != 0) {
        // close() may overwrite errno, so the reason is saved first.
        const int err = errno;
        ::close(_lockFd);
        _lockFd = -1;
        if (err == EWOULDBLOCK)
            throw StoreOpenError(StoreOpenError::Kind::Busy, _file,
                                 fmt::format("settings store {} is in use by another copy of the game "
                                             "(lock {} is held); close it or choose another --profile",
                                             _file.string(), lockFile.string()));
        // Failures other than a held lock are CannotOpen, so the user is not told to close a copy
        // that may not exist.
        throw StoreOpenError(StoreOpenError::Kind::CannotOpen, _file,
                             fmt::format("settings store {}: cannot lock {}: {}", _file.string(),
                                         lockFile.string(), std::strerror(err)));
    }
    try {
        OpenChecked();
        CreateOrUpgradeSchema();
        PrepareStatements();
    } catch (...) {
        // Copes with any stage of the three steps, since handles not yet created are still null.
        CloseDatabase();
        ::close(_lockFd);
        _lockFd = -1;
        throw;
    }
}

// The database closes before the lock is released, so another copy cannot get past the lock while
// this one is still finishing its WAL.
SettingsStore::~SettingsStore() {
    CloseDatabase();
    if (_lockFd >= 0)
        ::close(_lockFd);
}

// Without a callback the message is dropped; reporting never changes the outcome of the calling
// operation.
void SettingsStore::Report(const std::string& message) const {
    if (_options.diagnostics)
        _options.diagnostics(message);
}

// Sets _db or throws. Two attempts suffice: the first may find a corrupt or foreign file and move
// it away, the second opens the fresh file that SQLITE_OPEN_CREATE makes under the freed name.
void SettingsStore::OpenChecked() {
    // Builds the exception without throwing it, so each call site keeps a visible throw.
    const auto cannotOpen = [&](const std::string& why) {
        return StoreOpenError(StoreOpenError::Kind::CannotOpen, _file,
                              fmt::format("settings store {}: {}", _file.string(), why));
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        Connection conn;
        const int rc =
            sqlite3_open_v2(_file.c_str(), &conn.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite usually supplies a handle even when opening fails, and it holds the better
        // message. It is null only when none could be allocated, hence the fallback to the generic
        // text for rc.
        if (rc != SQLITE_OK)
            throw cannotOpen(conn.db ? sqlite3_errmsg(conn.db) : sqlite3_errstr(rc));
        // Makes later calls return detailed codes, which is why the classifiers mask with 0xff.
        sqlite3_extended_result_codes(conn.db, 1);
        // Looking must not write: no checkpoint when this connection closes, until the file is accepted.
        sqlite3_db_config(conn.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Exclusive locking before the first read: the WAL index then lives in heap memory (no -shm) and
        // other SQLite clients cannot read or write behind our back while the game runs.
        sqlite3_exec(conn.db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);

        const Inspection found = Inspect(conn.db);
        switch (found.verdict) {
            case Verdict::Ours:
            case Verdict::Empty:
                // The file is accepted, so the normal checkpoint on close returns; the final close
                // can then fold the WAL into the main file.
                sqlite3_db_config(conn.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
                _db = conn.Release();
                return;
            case Verdict::Newer:
                throw StoreOpenError(StoreOpenError::Kind::NewerVersion, _file,
                                     fmt::format("settings store {} was written by a newer version of the "
                                                 "game (schema {}, this version reads up to {}); it was "
                                                 "left untouched",
                                                 _file.string(), found.userVersion, kSchemaVersion));
            // Not retried and not renamed: the file may be perfectly good and merely in use.
            case Verdict::Busy:
                throw StoreOpenError(StoreOpenError::Kind::Busy, _file,
                                     fmt::format("settings store {} is locked by another program: {}",
                                                 _file.string(), found.detail));
            case Verdict::Unreadable:
                throw cannotOpen(found.detail);
            case Verdict::Corrupt:
            case Verdict::Foreign: {
                // The second attempt should see a new, empty file. If it is still judged bad,
                // stopping here avoids renaming file after file.
                if (attempt > 0)
                    throw cannotOpen("a freshly created store reads as " + found.detail);
                // Closed before the rename, so that no open connection still refers to the
                // database under its old name. Release() stops the destructor from closing it a
                // second time.
                sqlite3_close_v2(conn.Release());
                const char* reason = found.verdict == Verdict::Corrupt ? "corrupt" : "foreign";
                fs::path aside;
                try {
                    aside = SetAside(_file, reason);
                } catch (const fs::filesystem_error& e) {
                    throw cannotOpen(fmt::format("is {} ({}) and cannot be set aside: {}", reason,
                                                 found.detail, e.what()));
                }
                // Reached only after the rename succeeded, so the message names a file that really
                // holds the old data.
                Report(fmt::format("settings store {} is {} ({}); kept it as {} and started an empty store",
                                   _file.string(), found.verdict == Verdict::Corrupt ? "corrupt" : "not ours",
                                   found.detail, aside.string()));
                break;  // next attempt creates a fresh file
            }
        }
    }
}

// Runs on each open, for new and existing stores alike; a store already at kSchemaVersion goes
// through the transaction without changing its schema.
void SettingsStore::CreateOrUpgradeSchema() {
    const auto check = [&](int rc, const char* step) {
        if (rc != SQLITE_OK)
            throw StoreOpenError(
                StoreOpenError::Kind::CannotOpen, _file,
                fmt::format("settings store {}: cannot {}: {}", _file.string(), step, sqlite3_errmsg(_db)));
    };
    check(sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), "switch to WAL");
    check(sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), "set synchronous");
    // Taking the write lock now holds it (exclusive mode) for the store's whole life.
    check(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "lock for writing");
    // Read again under the write lock, so the decision to create rests on what the file holds now
    // rather than on the earlier inspection.
    int version = 0;
    int rc = QueryInt(_db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK && version < kSchemaVersion) {
        // The value column has no declared type, so SQLite keeps the storage class that was bound:
        // a float of 1.0 stays REAL and is not turned into an integer. The getters check that
        // class. NOT NULL is what makes a NULL value fail.
        rc = sqlite3_exec(_db,
                          "CREATE TABLE IF NOT EXISTS settings ("
                          " key TEXT PRIMARY KEY NOT NULL,"
                          " type INTEGER NOT NULL,"
                          " value NOT NULL) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        // The id and version are stored in the same transaction as the table. If the process dies
        // before COMMIT, the file still has id 0 and no objects, so the next open sees Empty and
        // starts over.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(_db,
                              fmt::format("PRAGMA application_id={}; PRAGMA user_version={}", kApplicationId,
                                          kSchemaVersion)
                                  .c_str(),
                              nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // Copied before ROLLBACK, which would replace the connection's error text.
        const std::string message = sqlite3_errmsg(_db);
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw StoreOpenError(
            StoreOpenError::Kind::CannotOpen, _file,
            fmt::format("settings store {}: cannot create its table: {}", _file.string(), message));
    }
    check(sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr), "commit its schema");

    // The limit belongs to the connection, not the file, so it is set again at each open.
    if (_options.maxSizeBytes > 0) {
        int pageSize = 4096;
        QueryInt(_db, "PRAGMA page_size", &pageSize);
        // Rounds down to whole pages: with 4096-byte pages, 1000000 bytes gives 244. A cap below
        // one page would give 0, which SQLite ignores, so it is raised to 1. SQLite also does not
        // lower the limit below the file's current size.
        const std::int64_t pages = std::max<std::int64_t>(1, _options.maxSizeBytes / pageSize);
        check(sqlite3_exec(_db, fmt::format("PRAGMA max_page_count={}", pages).c_str(), nullptr, nullptr,
                           nullptr),
              "limit its size");
    }
}

// The caller owns the result and must finalize it: CloseDatabase does so for the five members,
// Entries for its own. The persistent flag tells SQLite that the statement will be kept for long.
sqlite3_stmt* SettingsStore::Prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        throw StoreOpenError(StoreOpenError::Kind::CannotOpen, _file,
                             fmt::format("settings store {}: cannot prepare \"{}\": {}", _file.string(), sql,
                                         sqlite3_errmsg(_db)));
    return stmt;
}

// Needs the settings table, since SQLite resolves table names while preparing. If one Prepare
// throws, those already made are finalized by the constructor's CloseDatabase call.
void SettingsStore::PrepareStatements() {
    // A single upsert covers new and existing keys, and replaces type and value together, so a key
    // can change from int to string without a moment where the two disagree.
    _set = Prepare(
        "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    _get = Prepare("SELECT type, value FROM settings WHERE key = ?1");
    _has = Prepare("SELECT 1 FROM settings WHERE key = ?1");
    _delete = Prepare("DELETE FROM settings WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM settings");
}

// Statements go first, because sqlite3_close_v2 keeps the connection alive while any remain.
// Resetting the pointers to null makes a second call harmless.
void SettingsStore::CloseDatabase() {
    for (sqlite3_stmt** stmt : {&_set, &_get, &_has, &_delete, &_deleteAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

// Expects a fully bound statement. No transaction is open at this point, so SQLite wraps the step
// in its own and commits it before returning SQLITE_DONE.
void SettingsStore::RunWrite(sqlite3_stmt* stmt, std::string_view key, const char* what) {
    const int rc = sqlite3_step(stmt);
    // Done before the result is checked, so a failed write also leaves the statement ready for
    // reuse. Resetting after a failed step reports the same error again, so sqlite3_errmsg below
    // still describes it.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
        const std::string message = sqlite3_errmsg(_db);
        // DeleteAll passes an empty key, and the message then leaves out the quoted name.
        const std::string target = key.empty() ? std::string() : fmt::format(" \"{}\"", key);
        throw StoreWriteError(
            std::string(key), message,
            fmt::format("settings store {}: cannot {}{}: {}", _file.string(), what, target, message));
    }
}

// SQLITE_STATIC means SQLite does not copy the key. That holds because RunWrite steps the
// statement and clears the bindings before the caller's view can go away; the other setters rely
// on the same.
void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    sqlite3_bind_text(_set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_set, 2, static_cast<int>(ValueType::Int));
    sqlite3_bind_int64(_set, 3, value);
    RunWrite(_set, key, "set");
}

// Widening float to double is exact, so GetFloat's narrowing gives back the same value.
void SettingsStore::SetFloat(std::string_view key, float value) {
    sqlite3_bind_text(_set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_set, 2, static_cast<int>(ValueType::Float));
    // SQLite stores a NaN REAL as NULL, which the table refuses; such a set fails loudly.
    sqlite3_bind_double(_set, 3, static_cast<double>(value));
    RunWrite(_set, key, "set");
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_bind_text(_set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_set, 2, static_cast<int>(ValueType::String));
    sqlite3_bind_text(_set, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    RunWrite(_set, key, "set");
}

// On a row it returns with _get still stepped and bound, even when the type differs, so the caller
// must reset it in both cases. Until then SQLite rejects new bindings on it with SQLITE_MISUSE.
bool SettingsStore::FindTyped(std::string_view key, ValueType type) const {
    sqlite3_bind_text(_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW)
        return sqlite3_column_int(_get, 0) == static_cast<int>(type);
    // Here the step gave no row: either the key is missing or the read failed. The text is saved
    // and the statement reset before the throw, since the getter's own cleanup would be skipped.
    const std::string message = sqlite3_errmsg(_db);
    sqlite3_reset(_get);
    sqlite3_clear_bindings(_get);
    if (rc != SQLITE_DONE)
        throw StoreError(
            fmt::format("settings store {}: cannot read \"{}\": {}", _file.string(), key, message));
    return false;
}

// A missing key or another type tag gives the default silently. A row tagged Int whose content
// does not fit is reported as well, because SetInt cannot have written it.
std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::int32_t result = defaultValue;
    if (FindTyped(key, ValueType::Int)) {
        // The storage class is read before the value: reading converts and makes the class undefined.
        const bool isInteger = sqlite3_column_type(_get, 1) == SQLITE_INTEGER;
        // Read as 64 bits so the range can be tested: a stored 3000000000 exceeds 2147483647 and
        // yields the default, where a direct 32-bit read would have cut it to a wrong number.
        const sqlite3_int64 stored = isInteger ? sqlite3_column_int64(_get, 1) : 0;
        if (isInteger && stored >= std::numeric_limits<std::int32_t>::min() &&
            stored <= std::numeric_limits<std::int32_t>::max())
            result = static_cast<std::int32_t>(stored);
        else
            Report(fmt::format("settings store {}: \"{}\" does not hold a 32-bit int; read as {}",
                               _file.string(), key, defaultValue));
    }
    sqlite3_reset(_get);
    sqlite3_clear_bindings(_get);
    return result;
}

// Only REAL storage is accepted; an integer under a Float tag is reported rather than converted.
float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    if (FindTyped(key, ValueType::Float)) {
        if (sqlite3_column_type(_get, 1) == SQLITE_FLOAT)
            result = static_cast<float>(sqlite3_column_double(_get, 1));
        else
            Report(fmt::format("settings store {}: \"{}\" does not hold a float; read as {}", _file.string(),
                               key, defaultValue));
    }
    sqlite3_reset(_get);
    sqlite3_clear_bindings(_get);
    return result;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    if (FindTyped(key, ValueType::String)) {
        if (sqlite3_column_type(_get, 1) == SQLITE_TEXT) {
            // The text is fetched before its byte count, the order SQLite asks for, and copied at
            // once because the pointer dies with the reset below. Using the count keeps any zero
            // bytes inside the string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 1));
            result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(_get, 1)));
        } else {
            Report(fmt::format("settings store {}: \"{}\" does not hold a string; read as the default",
                               _file.string(), key));
        }
    }
    sqlite3_reset(_get);
    sqlite3_clear_bindings(_get);
    return result;
}

// Uses a statement of its own, so listing does not disturb the shared lookup statements. The key
// column's default collation makes the order bytewise: "Z" comes before "a".
std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
    sqlite3_stmt* stmt = Prepare("SELECT key, type, value FROM settings ORDER BY key");
    std::vector<Entry> out;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Entry e;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        e.key.assign(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        // The type tag alone selects the variant member, and SQLite converts the value if its
        // storage differs. Unlike the typed getters, nothing is reported here, and an unknown tag
        // is listed as a string.
        switch (static_cast<ValueType>(sqlite3_column_int(stmt, 1))) {
            case ValueType::Int:
                e.value = static_cast<std::int32_t>(sqlite3_column_int(stmt, 2));
                break;
            case ValueType::Float:
                e.value = static_cast<float>(sqlite3_column_double(stmt, 2));
                break;
            case ValueType::String:
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                e.value =
                    std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
                break;
            }
        }
        out.push_back(std::move(e));
    }
    // The loop also ends on an error, so rc tells a complete list from a broken one. The text is
    // taken before finalizing, and a partial list is discarded by the throw.
    const std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(_db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw StoreError(
            fmt::format("settings store {}: cannot list the values: {}", _file.string(), message));
    return out;
}

// Looks at the key alone, so it can be true while a getter of another type still answers its
// default.
bool SettingsStore::HasKey(std::string_view key) const {
    sqlite3_bind_text(_has, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(_has);
    // Both a row and SQLITE_DONE are normal answers here; the error text is copied only for other
    // codes, before the cleanup.
    const std::string message = rc == SQLITE_ROW || rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(_db);
    sqlite3_reset(_has);
    sqlite3_clear_bindings(_has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw StoreError(
            fmt::format("settings store {}: cannot read \"{}\": {}", _file.string(), key, message));
    return rc == SQLITE_ROW;
}

// Deleting an absent key matches no row and still ends in SQLITE_DONE, so it succeeds quietly.
void SettingsStore::DeleteKey(std::string_view key) {
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    RunWrite(_delete, key, "delete");
}

// Removes the rows but keeps the table, id and version, so the prepared statements stay valid and
// the file is still recognised as ours.
void SettingsStore::DeleteAll() {
    RunWrite(_deleteAll, {}, "erase all keys");
}

}  // namespace engine
