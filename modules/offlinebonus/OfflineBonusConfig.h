#pragma once
// How much a player earns while away: authored as content/records/OfflineBonusConfig.json.
#include "engine/reflect/FieldTable.h"

namespace Tarnwick::Common::Modules::OfflineBonus {

struct OfflineBonusConfig {
    float maxWaitDays = 3;                // the longest absence that still earns
    bool limitMaxBonusAmount = false;     // whether maxBonusAmount caps the amount
    float maxBonusAmount = 0;             // the cap
    float secondsForGenerateBonus = 300;  // an absence must be longer than this to earn anything

    static void DescribeFields(engine::FieldTable<OfflineBonusConfig>& f) {
        f.Field("maxWaitDays", &OfflineBonusConfig::maxWaitDays)
            .Field("limitMaxBonusAmount", &OfflineBonusConfig::limitMaxBonusAmount)
            .Field("maxBonusAmount", &OfflineBonusConfig::maxBonusAmount)
            .Field("secondsForGenerateBonus", &OfflineBonusConfig::secondsForGenerateBonus);
    }
};

}  // namespace Tarnwick::Common::Modules::OfflineBonus
