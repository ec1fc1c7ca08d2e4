#pragma once
// Answers offline-bonus requests: the time since the last play (clamped to 0..maxWaitDays, a clock that went
// back counts as 0) earns `rate` per second once it is longer than secondsForGenerateBonus, optionally
// capped, rounded down to a whole amount and never negative.
//
// A request without a callback is refused with std::invalid_argument naming "callback" (the amount would be
// lost silently otherwise). Without an authored config the record's defaults apply.
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "modules/offlinebonus/COfflineBonusX.h"
#include "modules/offlinebonus/OfflineBonusConfig.h"
#include "reactive/SubscriptionBag.h"

namespace Tarnwick::Common::Modules::OfflineBonus {

class OfflineBonusX final : public engine::Component {
    ENGINE_TYPE(OfflineBonusX, engine::Component)

public:
    static constexpr int HoursInDay = 24;
    static constexpr int SecondsInHour = 3600;

    void OnEnabled() override;
    void OnDisabled() override;

    float GetPassedSeconds(float lastPlayTime) const;
    void GenerateOfflineBonus(const BonusRequest<float>& request) const;
    void GenerateOfflineBonusDouble(const BonusRequest<double>& request) const;

    static void DescribeFields(engine::FieldTable<OfflineBonusX>& f) {
        f.Field("_config", &OfflineBonusX::_config);
    }

    // Authored.
    engine::AssetRef<OfflineBonusConfig> _config;

private:
    const OfflineBonusConfig& Config() const;

    std::shared_ptr<COfflineBonusX> _contract;
    float _lastPlayTime = 0;  // kept for the record's shape; nothing reads it
    rx::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Tarnwick::Common::Modules::OfflineBonus
