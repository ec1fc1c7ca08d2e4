#pragma once
// The settings store: int, float and string values by key, in a SQLite database in the profile folder.
// Main thread only (like everything that is not a worker's blocking call). Decisions, in short (the long
// form is engine/store/README.md):
// - Every Set/Delete/DeleteAll is one committed transaction and is durable when it returns: WAL journal,
//   synchronous=FULL (the WAL is fsynced at every commit). Save() has nothing left to do.
// - Values keep their type; reading a key stored with another type answers the caller's default.
// - The store holds an exclusive lock for its whole life (flock on "<file>.lock" plus SQLite's exclusive
//   locking mode), so a second copy of the game on the same profile fails to open with Kind::Busy.
// - Opening sets aside (renames with a UTC time stamp) only a file that is corrupt or not ours, reports it
//   on the diagnostics callback and starts empty. A busy store or one written by a newer version throws
//   StoreOpenError and leaves the file untouched.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/StoreErrors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    using Diagnostics = std::function<void(std::string_view)>;

    static constexpr const char* kDefaultFileName = "settings.sqlite3";
    static constexpr std::int32_t kApplicationId = 0x57424352;  // "WBCR"
    static constexpr std::int32_t kSchemaVersion = 1;

    struct Options {
        std::filesystem::path folder;  // the profile folder; must exist
        std::string fileName = kDefaultFileName;
        Diagnostics diagnostics;  // never silenced: store problems are reported here
        // 0 = unlimited. A cap keeps a runaway writer from filling the disk; a set that would pass it
        // fails with StoreWriteError ("database or disk is full").
        std::int64_t maxSizeBytes = 0;
    };

    // Throws StoreOpenError (Busy, NewerVersion, CannotOpen).
    explicit SettingsStore(Options options);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Setters throw StoreWriteError when the value was not committed.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // A missing key, or one stored with another type, answers `defaultValue`. Throws StoreError when the
    // database cannot be read at all.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;

    // Every value with its key, in key order (a session recording's snapshot of the store). Throws
    // StoreError when the database cannot be read.
    struct Entry {
        std::string key;
        std::variant<std::int32_t, float, std::string> value;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> Entries() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every write is committed when it returns; kept so callers can say where they expect durability.
    void Save() {}

    const std::filesystem::path& File() const { return _file; }

private:
    enum class ValueType : int { Int = 1, Float = 2, String = 3 };

    void OpenChecked();
    void CreateOrUpgradeSchema();
    void PrepareStatements();
    void CloseDatabase();
    sqlite3_stmt* Prepare(const char* sql) const;
    // Runs a prepared lookup for `key`; true when a row of `type` was found (the statement stays on it).
    bool FindTyped(std::string_view key, ValueType type) const;
    void RunWrite(sqlite3_stmt* stmt, std::string_view key, const char* what);
    void Report(const std::string& message) const;

    Options _options;
    std::filesystem::path _file;
    int _lockFd = -1;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _has = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace engine
