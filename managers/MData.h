#pragma once
// The player-data manager and its contract. MData loads the player's saved state from the runtime's settings
// store once, publishes it as CData in App::Common(), and from then on writes every change back at once.
// Other code changes the player's state only through CData's properties.
//
// Keys (a bool is stored as the int 1 or 0; any stored value other than 0 reads as true):
//   "CurrentLevelNumber", "Money", "SelectedSkinId"  int, 0 when absent
//   "Sound", "vibroEnabled", "analyticsEnabled"      bool, true when absent
//   "analyticsNoticeShown"                           bool, false when absent: the player has been told that
//                                                    play events are recorded locally (LobbyScreen)
// "analyticsEnabled" also switches the analytics service (engine/services/AnalyticsSink) on and off at
// once; the game applies the stored value before anything starts (app/GameSession.cpp).
//   "SkinItemsData"                                  the unlock flags as JSON (SkinItemsData.h); the default
//                                                    list (only skin 0 unlocked) when absent
// Each int and bool key is written once with its current value when its saving is bound (a property
// replays its value to a new subscriber); "SkinItemsData" is written on each unlock only.
//
// Set-up (when enabled): await CConfig; load; register CData (the handle goes into the bag, so disabling
// withdraws it) before awaiting CCollection, because the collection manager waits for CData; then start
// the saving (which awaits the vibrations contract first) and bind ResetData.
//
// Decisions on saved state that does not fit:
// - A stored skin list shorter than the configured skins (skins added since) is extended with locked
//   entries; a longer one is kept whole, so flags of skins that come back are not lost.
// - Stored "SkinItemsData" text that is not a skin list is copied to "SkinItemsData.corrupt", reported
//   (error log and the diagnostics channel) and replaced in memory by the default list; CData is
//   registered either way. The stored key itself is rewritten at the next unlock.
// - A store write that fails (StoreWriteError: a full disk, a read-only profile) is reported on the
//   diagnostics channel naming the key, and play goes on with the in-memory value. The value is kept as
//   unsaved; the player is told once on screen (a warning toast, kUnsavedMessage) that progress cannot be
//   saved; every unsaved value is written again at the next write and every kRetrySeconds (unscaled time),
//   and as soon as all are written the player sees kSavedAgainMessage. Nothing of the session is lost as long
//   as one write succeeds before the game ends. ResetData failing is reported the same way; ResetData drops
//   the unsaved values (they belong to the erased progress).
// - Stored money outside 0..kMaxMoney or a level number outside 0..kMaxLevelNumber (a hand-edited store)
//   is clamped into range on load with a warning (log and diagnostics). Sums of player values saturate at
//   these bounds (core/SaturatingSum.h) instead of overflowing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Contract.h"
#include "engine/core/Component.h"
#include "managers/SkinItemsData.h"
#include "reactive/Command.h"
#include "reactive/ObservableCollection.h"
#include "reactive/ObservableProperty.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"
#include "reactive/Unit.h"

namespace engine {
class SettingsStore;
}

namespace Tarnwick::Common::Modules::Vibrations {
class CVibrationsManager;
}

namespace Orvel::HyperCasualTemplate::Managers {

class CConfig;
class CCollection;
class CGame;

class CData : public Tarnwick::Common::Contract<CData> {
public:
    using SkinItems = rx::ObservableCollection<SkinItemData>;

    Output<rx::ObservableProperty<int>> Money;
    Output<rx::ObservableProperty<int>> CurrentLevelNumber;
    Output<rx::ObservableProperty<int>> SelectedSkinId;
    // Replaced by a new collection when the data is loaded, before the contract is registered.
    Output<std::shared_ptr<SkinItems>> SkinItemsData = std::make_shared<SkinItems>();
    Output<rx::ObservableProperty<bool>> VibrationEnabled;
    Output<rx::ObservableProperty<bool>> SoundEnabled;
    // Play events go to the local analytics log only while this is on.
    Output<rx::ObservableProperty<bool>> AnalyticsEnabled;
    Output<rx::ObservableProperty<bool>> AnalyticsNoticeShown;
    // Erases the whole settings store; the in-memory values stay as they are.
    Input<rx::Command<rx::Unit>> ResetData;
};

class MData : public engine::Component {
    ENGINE_TYPE(MData, engine::Component)

public:
    struct PrefsNames {
        static constexpr const char* CURRENT_LEVEL = "CurrentLevelNumber";
        static constexpr const char* MONEY = "Money";
        static constexpr const char* SELECTED_SKIN = "SelectedSkinId";
        static constexpr const char* SKIN_ITEMS = "SkinItemsData";
        static constexpr const char* SOUND = "Sound";
        static constexpr const char* VIBRATION = "vibroEnabled";
        static constexpr const char* ANALYTICS = "analyticsEnabled";
        static constexpr const char* ANALYTICS_NOTICE = "analyticsNoticeShown";
    };
    // Where unreadable "SkinItemsData" text is kept.
    static constexpr const char* kCorruptSkinItemsKey = "SkinItemsData.corrupt";
    // The valid ranges of the saved numbers; the level's largest value leaves room for "level + 1" on screen.
    static constexpr int kMaxMoney = 2147483647;
    static constexpr int kMaxLevelNumber = 2147483646;
    // Unsaved values are tried again this often (seconds of unscaled game time) while writes fail.
    static constexpr double kRetrySeconds = 5.0;
    static constexpr const char* kUnsavedMessage =
        "Progress cannot be saved right now. It is kept and saved as soon as saving works again.";
    static constexpr const char* kSavedAgainMessage = "Progress saved.";

    void OnEnabled() override;
    void OnDisabled() override;

    void LoadData();
    rx::Task<> BindDataSaving();
    // The default skin list as stored text: one locked entry per configured skin, entry 0 unlocked. Throws
    // std::out_of_range when the pages hold no skin.
    std::string GetDefaultSkinItemsData() const;
    bool GetBoolFromPrefs(std::string_view prefKey, bool noKeyResult) const;
    void SetBoolToPrefs(std::string_view prefKey, bool setValue);
    // Keys whose newest value is not in the store yet (writes failed).
    std::vector<std::string> UnsavedKeys() const;

private:
    rx::Task<> Setup();
    // BindDataSaving's subscriptions, outside its coroutine: g++ 12 reports a coroutine frame that holds
    // lambdas as -Wsubobject-linkage once the source is compiled in a unity batch.
    void SubscribeSaving(Tarnwick::Common::Modules::Vibrations::CVibrationsManager& vibrations);
    engine::SettingsStore& Store() const;
    int ConfiguredSkinCount() const;
    using Write = std::function<void(engine::SettingsStore&)>;
    // Runs one store write; a StoreWriteError is reported on the diagnostics channel, not rethrown, and the
    // write is kept (replacing an older one of the same key) to be tried again.
    void Save(const std::string& key, Write write);
    // Writes every kept value in order; true when none is left. Tells the player once all are saved.
    bool SaveUnsaved();
    // Shows _notice as a toast once the GUI is there.
    void TellPlayer();
    void ReportStoreProblem(std::string_view what, const std::exception& error);
    int LoadClamped(const char* key, int low, int high);

    std::shared_ptr<CData> _contract;
    std::shared_ptr<CGame> _game;  // never set
    std::shared_ptr<CConfig> _config;
    std::shared_ptr<CCollection> _collection;
    rx::SubscriptionBag _lifetimeDisposables;
    std::vector<std::pair<std::string, Write>> _unsaved;  // in the order they failed first
    const char* _notice = nullptr;  // a toast still to show (kUnsavedMessage or kSavedAgainMessage)
    bool _told = false;             // the player was told that progress is not saved
};

}  // namespace Orvel::HyperCasualTemplate::Managers
