#pragma once
// The runtime's settings store (`runtime.Holder<SettingsStoreHolder>()`). The application opens it once
// with the profile folder at start-up (tests with a temp folder) before the production scene loads; the
// player-data manager and every other reader of saved state take it from here. Store problems the store
// reports itself (a file set aside, a value of the wrong storage class) go to the runtime's diagnostics
// channel under "store".
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/RuntimeFwd.h"
#include "engine/store/SettingsStore.h"

namespace Orvel::HyperCasualTemplate::Managers {

class SettingsStoreHolder {
public:
    explicit SettingsStoreHolder(engine::Runtime& runtime) : _runtime(runtime) {}

    // Opens `settings.sqlite3` in `profileFolder` (`maxSizeBytes` 0: no cap). Throws engine::StoreOpenError
    // as the store does, and std::logic_error when a store is open already.
    engine::SettingsStore& Open(const std::filesystem::path& profileFolder, std::int64_t maxSizeBytes = 0);
    // Closes the store (releasing the profile lock); the next Open may reopen it.
    void Close() { _store.reset(); }

    bool IsOpen() const { return _store != nullptr; }
    // Throws std::logic_error when no store was opened.
    engine::SettingsStore& Store() const;

    // The store of the runtime, through its holder.
    static engine::SettingsStore& Of(engine::Runtime& runtime);

private:
    engine::Runtime& _runtime;
    std::unique_ptr<engine::SettingsStore> _store;
};

}  // namespace Orvel::HyperCasualTemplate::Managers
