/*
 * Loads the player's progress and settings into CData and writes later changes back to the
 * settings store. Loading comes first, then registration, and the saving subscriptions follow once
 * the collection and vibrations contracts exist. Changes go through Save, which queues a failed
 * write under its key; a later successful write or the retry timer empties the queue through
 * SaveUnsaved. The queue, the pending notice and the record of what the player was told work
 * together, so that one run of failures gives one warning and, if that was shown, one message when
 * saving works again.
 */
#include "managers/MData.h"

#include <algorithm>
#include "engine/services/DeviceServices.h"

#include <stdexcept>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/SettingsStoreHolder.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"
#include "managers/MCollection.h"
#include "managers/MConfig.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "reactive/Awaitables.h"
#include "reactive/Sources.h"

namespace Orvel::HyperCasualTemplate::Managers {

using Orvel::Utils::OrvelLog;
using Tarnwick::Common::Modules::Modules;
using Tarnwick::Common::Modules::Vibrations::CVibrationsManager;

void MData::OnEnabled() {
    Setup().BindTo(Lifetime()).Forget("MData.OnEnable");
}

void MData::OnDisabled() {
    _lifetimeDisposables.Clear();
}

// The configuration is needed before loading, because the skin list is created and grown to the
// configured skin count. Loading precedes registration, so code awaiting CData reads stored values
// and a full list of flags.
rx::Task<> MData::Setup() {
    _contract = Tarnwick::Common::Extensions::Get<CData>(this, "");
    _config = co_await AwaitContract<CConfig>(App::Common());
    LoadData();
    // Registered before waiting for CCollection: the collection manager waits for CData first.
    _lifetimeDisposables.Add(App::Common().Register(_contract));
    _collection = co_await AwaitContract<CCollection>(App::Common());
    // Runs as its own task, so the reset command below is bound without waiting for the vibrations
    // contract.
    BindDataSaving().BindTo(Lifetime()).Forget("MData.BindDataSaving");
    _lifetimeDisposables.Add(_contract->ResetData.Subscribe([this](rx::Unit) {
        try {
            // Queued writes are dropped first; otherwise the retry timer would put old values back
            // into the erased store.
            _unsaved.clear();
            Store().DeleteAll();
        } catch (const engine::StoreError& error) {
            ReportStoreProblem("could not erase the settings store", error);
        }
    }));
}

engine::SettingsStore& MData::Store() const {
    return SettingsStoreHolder::Of(GetRuntime());
}

// Counts across pages, matching the flat item ids: pages of 3 and 4 skins give 7, for ids 0 to 6.
int MData::ConfiguredSkinCount() const {
    int count = 0;
    for (const auto& page : _config->CollectionPages())
        count += static_cast<int>(page->skinItemConfigs.size());
    return count;
}

void MData::LoadData() {
    engine::SettingsStore& store = Store();
    _contract->CurrentLevelNumber.Set(LoadClamped(PrefsNames::CURRENT_LEVEL, 0, kMaxLevelNumber));
    _contract->Money.Set(LoadClamped(PrefsNames::MONEY, 0, kMaxMoney));
    // The default 0 is the skin that the default list marks as owned. An id that no item carries
    // is not corrected here; CCollection.GetItem answers null for it.
    _contract->SelectedSkinId.Set(store.GetInt(PrefsNames::SELECTED_SKIN, 0));
    _contract->VibrationEnabled.Set(GetBoolFromPrefs(PrefsNames::VIBRATION, true));
    _contract->SoundEnabled.Set(GetBoolFromPrefs(PrefsNames::SOUND, true));
    _contract->AnalyticsEnabled.Set(GetBoolFromPrefs(PrefsNames::ANALYTICS, true));
    _contract->AnalyticsNoticeShown.Set(GetBoolFromPrefs(PrefsNames::ANALYTICS_NOTICE, false));

    const std::string text = store.HasKey(PrefsNames::SKIN_ITEMS) ? store.GetString(PrefsNames::SKIN_ITEMS)
                                                                  : GetDefaultSkinItemsData();
    std::string error;
    auto items = ParseSkinItems(text, error);
    if (!items) {
        const std::string message = "[MData] stored \"" + std::string(PrefsNames::SKIN_ITEMS) +
                                    "\" is not a skin list (" + error + "); kept under \"" +
                                    kCorruptSkinItemsKey + "\", starting from the default skin list";
        OrvelLog::LogError(message, this);
        GetRuntime().Diagnostics().Report("store", message);
        // The unreadable text is copied aside because the next purchase overwrites the normal key.
        // Going through Save means a failing store queues the copy instead of ending the load.
        Save(kCorruptSkinItemsKey,
             [text](engine::SettingsStore& s) { s.SetString(kCorruptSkinItemsKey, text); });
        items = ParseSkinItems(GetDefaultSkinItemsData(), error);
    }
    // Skins added to the configuration since the list was stored start locked.
    const auto configured = static_cast<std::size_t>(ConfiguredSkinCount());
    // With 10 stored flags and 12 configured skins, flags 10 and 11 are added as locked. A longer
    // stored list is not cut, so the flags past the configured skins are kept.
    if (items->size() < configured)
        items->resize(configured, SkinItemData{false});
    _contract->SkinItemsData = std::make_shared<CData::SkinItems>(std::move(*items));
}

rx::Task<> MData::BindDataSaving() {
    const std::shared_ptr<CVibrationsManager> vibrations =
        co_await AwaitContract<CVibrationsManager>(Modules::All());
    // Set before the saving subscriptions are made, so the player's stored choice is in place and
    // the vibration manager's own initial value is not saved over it.
    vibrations->VibrationsEnabled.Set(_contract->VibrationEnabled.Value());
    SubscribeSaving(*vibrations);
}

void MData::SubscribeSaving(CVibrationsManager& vibrations) {
    // The write holds its own copy of the value, so a retry stores what was current when the
    // change came in.
    auto saveInt = [this](const char* key) {
        return [this, key](int value) {
            Save(key, [key, value](engine::SettingsStore& s) { s.SetInt(key, value); });
        };
    };
    auto saveBool = [this](const char* key) {
        return [this, key](bool value) {
            Save(key, [this, key, value](engine::SettingsStore&) { SetBoolToPrefs(key, value); });
        };
    };
    // While values are unsaved they are tried again on a timer too, so progress is saved once the disk has
    // room again even if the player changes nothing.
    _lifetimeDisposables.Add(
        rx::Interval(kRetrySeconds, rx::TimeDomain::Unscaled).Subscribe([this](std::int64_t) {
            // Retrying comes before the notice: if the queue empties now, a warning that could not
            // be shown yet is dropped rather than shown after the trouble is over.
            if (!_unsaved.empty())
                SaveUnsaved();
            if (_notice)
                TellPlayer();
        }));
    _lifetimeDisposables.Add(_contract->Money.Subscribe(saveInt(PrefsNames::MONEY)));
    _lifetimeDisposables.Add(_contract->CurrentLevelNumber.Subscribe(saveInt(PrefsNames::CURRENT_LEVEL)));
    _lifetimeDisposables.Add(vibrations.VibrationsEnabled.Subscribe(saveBool(PrefsNames::VIBRATION)));
    _lifetimeDisposables.Add(_contract->SoundEnabled.Subscribe(saveBool(PrefsNames::SOUND)));
    _lifetimeDisposables.Add(
        _contract->AnalyticsEnabled.Subscribe([this, save = saveBool(PrefsNames::ANALYTICS)](bool on) {
            engine::DeviceServices::Of(GetRuntime()).Analytics().SetEnabled(on);
            save(on);
        }));
    _lifetimeDisposables.Add(
        _contract->AnalyticsNoticeShown.Subscribe(saveBool(PrefsNames::ANALYTICS_NOTICE)));
    _lifetimeDisposables.Add(_contract->SelectedSkinId.Subscribe(saveInt(PrefsNames::SELECTED_SKIN)));
    _lifetimeDisposables.Add(_collection->OnItemUnlocked.Subscribe([this](const CCollection::ItemPtr& item) {
        CData::SkinItems& skins = *_contract->SkinItemsData;
        // The item's id is its position in the flag list. All flags share one stored string, so a
        // purchase writes the whole list again, and a newer text replaces an unsaved older one
        // under the same key.
        skins.Replace(static_cast<std::size_t>(item->Id), SkinItemData{true});
        const std::string text = SerializeSkinItems(skins.Items());
        Save(PrefsNames::SKIN_ITEMS,
             [text](engine::SettingsStore& s) { s.SetString(PrefsNames::SKIN_ITEMS, text); });
    }));
}

// For three skins the list is unlocked, locked, locked. With no skins it throws, which ends Setup
// before CData is registered.
std::string MData::GetDefaultSkinItemsData() const {
    std::vector<SkinItemData> items(static_cast<std::size_t>(ConfiguredSkinCount()), SkinItemData{false});
    if (items.empty())
        throw std::out_of_range("[MData] the collection pages hold no skin; the first skin is always owned");
    items[0].IsUnlocked = true;
    return SerializeSkinItems(items);
}

// A missing key gives the caller's default, which a stored 0 must not do; any other stored number
// reads as true.
bool MData::GetBoolFromPrefs(std::string_view prefKey, bool noKeyResult) const {
    engine::SettingsStore& store = Store();
    if (!store.HasKey(prefKey))
        return noKeyResult;
    return store.GetInt(prefKey, 0) != 0;
}

void MData::SetBoolToPrefs(std::string_view prefKey, bool setValue) {
    Store().SetInt(prefKey, setValue ? 1 : 0);
}

// Keys come in the order in which SaveUnsaved will try them.
std::vector<std::string> MData::UnsavedKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : _unsaved)
        keys.push_back(entry.first);
    return keys;
}

// A stored money value of -5 becomes 0 and is reported. Only the returned value is corrected; the
// store is not rewritten here.
int MData::LoadClamped(const char* key, int low, int high) {
    const int stored = Store().GetInt(key, 0);
    const int value = std::clamp(stored, low, high);
    if (value != stored) {
        const std::string message = "[MData] stored \"" + std::string(key) + "\" " + std::to_string(stored) +
                                    " is outside " + std::to_string(low) + ".." + std::to_string(high) +
                                    "; using " + std::to_string(value);
        OrvelLog::LogWarning(message, this);
        GetRuntime().Diagnostics().Report("store", message);
    }
    return value;
}

// Tries the write at once and keeps it for later if the store fails. If Money 50 and then 70 both
// fail, the queue holds one Money entry, which writes 70. Exceptions other than StoreError pass
// through to the caller.
void MData::Save(const std::string& key, Write write) {
    const bool wasSaved = _unsaved.empty();
    try {
        write(Store());
        // Only the newest value of a key counts: an older unsaved one must not overwrite it later.
        std::erase_if(_unsaved, [&](const auto& entry) { return entry.first == key; });
    } catch (const engine::StoreError& error) {
        ReportStoreProblem("could not save \"" + key + "\"", error);
        const auto it = std::find_if(_unsaved.begin(), _unsaved.end(),
                                     [&](const auto& entry) { return entry.first == key; });
        if (it != _unsaved.end())
            it->second = std::move(write);
        else
            _unsaved.emplace_back(key, std::move(write));
        // The player is told only when the queue goes from empty to not empty; further failures in
        // the same run are just reported to diagnostics.
        if (wasSaved) {
            _notice = kUnsavedMessage;
            TellPlayer();
        }
        return;
    }
    // This write worked: the disk takes writes again, so the older unsaved values follow.
    if (!_unsaved.empty())
        SaveUnsaved();
}

// Writes oldest first and removes an entry only after its write worked, so a failure halfway
// leaves that entry and the ones behind it queued.
bool MData::SaveUnsaved() {
    while (!_unsaved.empty()) {
        try {
            _unsaved.front().second(Store());
        } catch (const engine::StoreError&) {
            return false;  // still failing; reported when it first failed
        }
        GetRuntime().Diagnostics().Report("store",
                                          "[MData] saved \"" + _unsaved.front().first + "\" after all");
        _unsaved.erase(_unsaved.begin());
    }
    // Only a player who was told that progress is not saved needs to hear that it is again.
    _notice = _told ? kSavedAgainMessage : nullptr;
    TellPlayer();
    return true;
}

void MData::TellPlayer() {
    // The GUI may not be up yet (a failure while loading): the notice waits for it (the retry timer asks
    // again); the diagnostics channel has the failure either way.
    const auto gui = Modules::All().Resolve<Orvel::Gui::CGUI>();
    Orvel::Gui::IGuiManager* manager = gui ? gui->GuiManager.Value().Get() : nullptr;
    if (!manager || !_notice)
        return;
    const bool warning = _notice == kUnsavedMessage;
    if (warning)
        manager->ShowWarning(_notice, -1);
    else
        manager->ShowMessage(_notice);
    // Updated only once a notice is really shown. After the recovery message it is false again, so
    // a later recovery stays silent unless a new warning was shown before it.
    _told = warning;
    _notice = nullptr;
}

void MData::ReportStoreProblem(std::string_view what, const std::exception& error) {
    GetRuntime().Diagnostics().Report("store", "[MData] " + std::string(what) + ": " + error.what() +
                                                   " (play goes on with the value in memory)");
}

}  // namespace Orvel::HyperCasualTemplate::Managers
