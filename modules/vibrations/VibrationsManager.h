#pragma once
// Drives the device's vibrator on request. Every known id gives the same short pulse (10 ms at amplitude 10
// of 1..255); requests closer than 11 ms of game time to the previous one are swallowed, and each request
// restarts that spacing, so a steady stream of requests keeps the vibrator silent after the first pulse.
//
// Decisions:
// - The first request of a run always pulses: before any request there is no "previous one" to space
//   from (taking game time 0 as the previous request would swallow requests made in the first 11 ms).
// - The registration in Modules::All() stays for the life of the application; enabling the manager again
//   re-binds the commands and keeps the registration (RegisterForLife).
#include <optional>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "modules/vibrations/VibrationsConfig.h"
#include "reactive/SubscriptionBag.h"

namespace Tarnwick::Common::Modules::Vibrations {

class VibrationsManager final : public engine::Component {
    ENGINE_TYPE(VibrationsManager, engine::Component)

public:
    static constexpr double kMinimumSpacingSeconds = 0.011;
    static constexpr int kPulseMilliseconds = 10;
    static constexpr int kPulseAmplitude = 10;

    void OnEnabled() override;
    void OnDisabled() override;

    void PlayVibration(int vibrationId);
    void PlayVibrate();

    static void DescribeFields(engine::FieldTable<VibrationsManager>& f) {
        f.Field("_config", &VibrationsManager::_config).Field("_enableLog", &VibrationsManager::_enableLog);
    }

    // Authored.
    engine::AssetRef<VibrationsConfig> _config;
    bool _enableLog = false;

private:
    bool HasRow(int vibrationId) const;

    std::shared_ptr<CVibrationsManager> _contract;
    rx::SubscriptionBag _lifetimeDisposables;
    std::optional<double> _lastVibrationStartTime;
};

}  // namespace Tarnwick::Common::Modules::Vibrations
