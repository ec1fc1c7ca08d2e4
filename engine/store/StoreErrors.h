#pragma once
// Errors of the settings store. Open errors stop start-up (the app prints them and exits with code 2);
// write errors reach the code that set the value; nothing the store fails to do is silent.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store could not be opened. The database file was left exactly as it was.
class StoreOpenError : public StoreError {
public:
    enum class Kind {
        Busy,          // another process holds the profile's lock (a second copy of the game)
        NewerVersion,  // written by a newer version of the game; opening it could lose its data
        CannotOpen,    // the file or its folder cannot be opened, created or set aside
    };
    StoreOpenError(Kind kind, std::filesystem::path file, const std::string& message)
        : StoreError(message), _kind(kind), _file(std::move(file)) {}
    Kind GetKind() const { return _kind; }
    const std::filesystem::path& File() const { return _file; }

private:
    Kind _kind;
    std::filesystem::path _file;
};

// A set, delete or erase did not commit; the stored value is what it was before the call.
class StoreWriteError : public StoreError {
public:
    StoreWriteError(std::string key, std::string sqliteMessage, const std::string& message)
        : StoreError(message), _key(std::move(key)), _sqliteMessage(std::move(sqliteMessage)) {}
    const std::string& Key() const { return _key; }
    const std::string& SqliteMessage() const { return _sqliteMessage; }

private:
    std::string _key;
    std::string _sqliteMessage;
};

}  // namespace engine
