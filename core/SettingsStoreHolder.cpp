/*
 * Owns the one settings store of a runtime and hands out references to it. Open must come before
 * Store or Of, and those references end with the store, at Close or with the holder.
 */
#include "core/SettingsStoreHolder.h"

#include <stdexcept>

#include "engine/core/Runtime.h"

namespace Orvel::HyperCasualTemplate::Managers {

engine::SettingsStore& SettingsStoreHolder::Open(const std::filesystem::path& profileFolder,
                                                 std::int64_t maxSizeBytes) {
    // Checked first, so a second Open never replaces a store that callers still hold by reference.
    if (_store)
        throw std::logic_error("the settings store is open already: " + _store->File().string());
    engine::SettingsStore::Options options;
    options.folder = profileFolder;
    options.maxSizeBytes = maxSizeBytes;
    // Captures the runtime, not this holder; the runtime must outlive the store's reports.
    options.diagnostics = [&runtime = _runtime](std::string_view text) {
        runtime.Diagnostics().Report("store", text);
    };
    // If the constructor throws, _store stays null and Open can be tried again.
    _store = std::make_unique<engine::SettingsStore>(std::move(options));
    return *_store;
}

engine::SettingsStore& SettingsStoreHolder::Store() const {
    if (!_store)
        throw std::logic_error("the settings store was not opened (SettingsStoreHolder::Open at start-up)");
    return *_store;
}

engine::SettingsStore& SettingsStoreHolder::Of(engine::Runtime& runtime) {
    auto* holder = runtime.Holder<SettingsStoreHolder>();
    if (!holder)
        throw std::logic_error("the settings store is gone: the runtime is shutting down");
    return holder->Store();
}

}  // namespace Orvel::HyperCasualTemplate::Managers
