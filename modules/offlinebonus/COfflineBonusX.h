#pragma once
// The offline-bonus module's public face in Modules::All(): a request carries the last play time (seconds of
// GetCurrentTime()), the amount earned per second and the callback that receives the whole amount.
#include <functional>

#include "core/Contract.h"
#include "reactive/Command.h"

namespace Tarnwick::Common::Modules::OfflineBonus {

template <class Amount>
struct BonusRequest {
    float lastPlayTime = 0;
    Amount amountPerSecond = 0;
    std::function<void(Amount)> callback;
};

class COfflineBonusX final : public Contract<COfflineBonusX> {
public:
    Input<rx::Command<BonusRequest<float>>> GenerateBonus;
    Input<rx::Command<BonusRequest<double>>> GenerateBonusDouble;

    // The clock callers note the play time with: the device's time since boot, sleep included, in whole
    // seconds (halves to the even neighbour).
    static float GetCurrentTime();
};

}  // namespace Tarnwick::Common::Modules::OfflineBonus
