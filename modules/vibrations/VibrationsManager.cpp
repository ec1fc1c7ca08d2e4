/*
 * Connects the contract's two commands to the device's haptics. PlayVibration needs both switches
 * on and a config row for the id, and it is spaced by game time. PlayVibrate looks only at the
 * player's toggle and device support, and neither reads nor changes the spacing.
 */
#include "modules/vibrations/VibrationsManager.h"

#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/RegisterForLife.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceServices.h"

namespace Tarnwick::Common::Modules::Vibrations {

using Orvel::Utils::OrvelLog;

void VibrationsManager::OnEnabled() {
    _contract = Extensions::Get<CVibrationsManager>(this, "");
    // Set before registering, so whoever finds the contract there reads the toggle as on.
    _contract->VibrationsEnabled.Set(true);
    _lifetimeDisposables += _contract->PlayVibration.Subscribe([this](int id) { PlayVibration(id); });
    _lifetimeDisposables += _contract->PlayVibrate.Subscribe([this] { PlayVibrate(); });
    RegisterForLife(Modules::All(), _contract);
}

void VibrationsManager::OnDisabled() {
    _lifetimeDisposables.Clear();
}

bool VibrationsManager::HasRow(int vibrationId) const {
    // Without a config no id is known, so PlayVibration warns and stays silent.
    if (!_config)
        return false;
    for (const VibrationInfo& row : _config->Vibrations) {
        if (row.id == vibrationId)
            return true;
    }
    return false;
}

void VibrationsManager::PlayVibration(int vibrationId) {
    if (!_contract->CanVibrate.Value() || !_contract->VibrationsEnabled.Value())
        return;
    // Returning here leaves the last start time alone, so an unknown id does not delay the next
    // valid pulse.
    if (!HasRow(vibrationId)) {
        OrvelLog::LogWarningFormat("There is no config data for #id = {0}# vibration.", vibrationId);
        return;
    }
    engine::Runtime& runtime = GetRuntime();
    const double now = runtime.Time().GameTime();
    // Requests at 0, 10 and 20 ms pulse once: the third is measured from the second, and 10 ms is
    // not more than 11.
    if (!_lastVibrationStartTime || now - *_lastVibrationStartTime > kMinimumSpacingSeconds)
        engine::DeviceServices::Of(runtime).GetHaptics().Vibrate(kPulseMilliseconds, kPulseAmplitude);
    _lastVibrationStartTime = now;
    if (_enableLog)
        OrvelLog::LogFormat("Played #id = {0}# vibration clip.", vibrationId);
}

void VibrationsManager::PlayVibrate() {
    engine::Haptics& haptics = engine::DeviceServices::Of(GetRuntime()).GetHaptics();
    if (!_contract->VibrationsEnabled.Value() || !haptics.IsSupported())
        return;
    haptics.DefaultVibration();
    if (_enableLog)
        OrvelLog::Log("Played \"vibrate\" clip.");
}

}  // namespace Tarnwick::Common::Modules::Vibrations
