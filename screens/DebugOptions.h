#pragma once
// The options record the debug options panel shows as buttons (the debug console's "Close" and "Clear saved
// settings"); one shared instance per runtime, Current(), created on first use.
//
// ClearSavedSettings() goes through the player data's own reset (CData.ResetData, the developer panel's
// reset path), which erases every key of the settings store: the player state ("CurrentLevelNumber",
// "Money", "SelectedSkinId", "SkinItemsData", "Sound", "vibroEnabled", "SkinItemsData.corrupt"), the
// quality choice ("qualitySettings", "graphicsSettings") and "GDPRConsent". The player data keeps its
// in-memory values and would write each one back as it next changes, leaving the store a mix of old and
// default values; so, like the developer panel's reset, the game then quits, and the next start begins
// from the defaults. Before the player data is published nothing is erased (and false is returned).
#include <string_view>

#include "core/CallbackList.h"

namespace Orvel::HyperCasualTemplate::Screens {

class DebugOptions {
public:
    // Null during shutdown.
    static DebugOptions* Current();

    // Raised with the sender and the property's name.
    Orvel::Common::CallbackList<const DebugOptions&, std::string_view> PropertyChanged;
    bool _showNewArsenal = true;  // read by nothing in the game

    void OnPropertyChanged(std::string_view propertyName);
    // Hides the debug options panel: every visible debug console's object is deactivated.
    void Close();
    // See above. True when the reset ran (and the quit was requested).
    bool ClearSavedSettings();
};

}  // namespace Orvel::HyperCasualTemplate::Screens
