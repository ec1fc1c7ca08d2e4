#include "managers/MData.h"

#include "engine/services/DeviceServices.h"

#include <stdexcept>

#include "core/App.h"
#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/SettingsStoreHolder.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "managers/MCollection.h"
#include "managers/MConfig.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "reactive/Awaitables.h"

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

rx::Task<> MData::Setup() {
    _contract = Tarnwick::Common::Extensions::Get<CData>(this, "");
    const auto config = App::Common().ResolveAsync<CConfig>();
    _config = co_await rx::FirstValue(config);
    LoadData();
    // Registered before waiting for CCollection: the collection manager waits for CData first.
    _lifetimeDisposables.Add(App::Common().Register(_contract));
    const auto collection = App::Common().ResolveAsync<CCollection>();
    _collection = co_await rx::FirstValue(collection);
    BindDataSaving().BindTo(Lifetime()).Forget("MData.BindDataSaving");
    _lifetimeDisposables.Add(_contract->ResetData.Subscribe([this](rx::Unit) {
        try {
            Store().DeleteAll();
        } catch (const engine::StoreError& error) {
            ReportStoreProblem("could not erase the settings store", error);
        }
    }));
}

engine::SettingsStore& MData::Store() const {
    return SettingsStoreHolder::Of(GetRuntime());
}

int MData::ConfiguredSkinCount() const {
    int count = 0;
    for (const auto& page : _config->CollectionPages())
        count += static_cast<int>(page->skinItemConfigs.size());
    return count;
}

void MData::LoadData() {
    engine::SettingsStore& store = Store();
    _contract->CurrentLevelNumber.Set(store.GetInt(PrefsNames::CURRENT_LEVEL, 0));
    _contract->Money.Set(store.GetInt(PrefsNames::MONEY, 0));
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
        Save(kCorruptSkinItemsKey,
             [&](engine::SettingsStore& s) { s.SetString(kCorruptSkinItemsKey, text); });
        items = ParseSkinItems(GetDefaultSkinItemsData(), error);
    }
    // Skins added to the configuration since the list was stored start locked.
    const auto configured = static_cast<std::size_t>(ConfiguredSkinCount());
    if (items->size() < configured)
        items->resize(configured, SkinItemData{false});
    _contract->SkinItemsData = std::make_shared<CData::SkinItems>(std::move(*items));
}

rx::Task<> MData::BindDataSaving() {
    const auto vibrationsArrival = Modules::All().ResolveAsync<CVibrationsManager>();
    const std::shared_ptr<CVibrationsManager> vibrations = co_await rx::FirstValue(vibrationsArrival);
    vibrations->VibrationsEnabled.Set(_contract->VibrationEnabled.Value());

    auto saveInt = [this](const char* key) {
        return [this, key](int value) { Save(key, [&](engine::SettingsStore& s) { s.SetInt(key, value); }); };
    };
    auto saveBool = [this](const char* key) {
        return [this, key](bool value) {
            Save(key, [&](engine::SettingsStore&) { SetBoolToPrefs(key, value); });
        };
    };
    _lifetimeDisposables.Add(_contract->Money.Subscribe(saveInt(PrefsNames::MONEY)));
    _lifetimeDisposables.Add(_contract->CurrentLevelNumber.Subscribe(saveInt(PrefsNames::CURRENT_LEVEL)));
    _lifetimeDisposables.Add(vibrations->VibrationsEnabled.Subscribe(saveBool(PrefsNames::VIBRATION)));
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
        skins.Replace(static_cast<std::size_t>(item->Id), SkinItemData{true});
        const std::string text = SerializeSkinItems(skins.Items());
        Save(PrefsNames::SKIN_ITEMS,
             [&](engine::SettingsStore& s) { s.SetString(PrefsNames::SKIN_ITEMS, text); });
    }));
}

std::string MData::GetDefaultSkinItemsData() const {
    std::vector<SkinItemData> items(static_cast<std::size_t>(ConfiguredSkinCount()), SkinItemData{false});
    if (items.empty())
        throw std::out_of_range("[MData] the collection pages hold no skin; the first skin is always owned");
    items[0].IsUnlocked = true;
    return SerializeSkinItems(items);
}

bool MData::GetBoolFromPrefs(std::string_view prefKey, bool noKeyResult) const {
    engine::SettingsStore& store = Store();
    if (!store.HasKey(prefKey))
        return noKeyResult;
    return store.GetInt(prefKey, 0) != 0;
}

void MData::SetBoolToPrefs(std::string_view prefKey, bool setValue) {
    Store().SetInt(prefKey, setValue ? 1 : 0);
}

template <class Write>
void MData::Save(std::string_view key, Write&& write) {
    try {
        write(Store());
    } catch (const engine::StoreError& error) {
        ReportStoreProblem("could not save \"" + std::string(key) + "\"", error);
    }
}

void MData::ReportStoreProblem(std::string_view what, const std::exception& error) {
    GetRuntime().Diagnostics().Report("store", "[MData] " + std::string(what) + ": " + error.what() +
                                                   " (play goes on with the value in memory)");
}

}  // namespace Orvel::HyperCasualTemplate::Managers
