/*
 * Finds the runtime's shared options record and carries out its two actions, hiding the visible
 * consoles and resetting the saved data before quitting.
 */
#include "screens/DebugOptions.h"

#include "core/App.h"
#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "managers/MData.h"
#include "screens/DebugConsole.h"

namespace Orvel::HyperCasualTemplate::Screens {

DebugOptions* DebugOptions::Current() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    // The null check covers calls made when no runtime is current.
    return runtime ? runtime->Holder<DebugOptions>() : nullptr;
}

void DebugOptions::OnPropertyChanged(std::string_view propertyName) {
    PropertyChanged.Invoke(*this, propertyName);
}

void DebugOptions::Close() {
    engine::Runtime& runtime = engine::Runtime::Current();
    for (DebugConsole* console : runtime.FindObjectsOfType<DebugConsole>()) {
        if (console->Visible())
            console->GetObject().SetActive(false);
    }
}

bool DebugOptions::ClearSavedSettings() {
    engine::Runtime& runtime = engine::Runtime::Current();
    const auto data = App::Common().Resolve<Managers::CData>();
    // Without the player data there is no reset to run, so this returns before Quit() and the game
    // keeps running.
    if (!data) {
        Orvel::Utils::OrvelLog::LogWarning(
            "[DebugOptions] the player data is not loaded yet; nothing was erased");
        return false;
    }
    data->ResetData.Execute();
    runtime.Quit();
    return true;
}

}  // namespace Orvel::HyperCasualTemplate::Screens
