/*
 * Turns requests arriving on the contract into one callback each, carrying the earned amount.
 * Enabling subscribes both commands and then registers the contract, and disabling drops the
 * subscriptions. The float and double handlers take the same path: check the callback, pick the
 * config, measure the clamped absence, then multiply, cap and round down. No state is kept between
 * requests, so the caller must supply the last play time.
 */
#include "modules/offlinebonus/OfflineBonusX.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/RegisterForLife.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceServices.h"

namespace Tarnwick::Common::Modules::OfflineBonus {

namespace {
// Config() hands out a reference, so the fallback needs static lifetime.
const OfflineBonusConfig kDefaults;

template <class Amount>
void CheckCallback(const BonusRequest<Amount>& request) {
    if (!request.callback)
        throw std::invalid_argument("Value cannot be null. (Parameter 'callback')");
}
}  // namespace

float COfflineBonusX::GetCurrentTime() {
    // For example, 2500 ms gives 2 and 3500 ms gives 4.
    const std::int64_t ms = engine::DeviceServices::Of(engine::Runtime::Current()).Boot().Milliseconds();
    // Half-way values go to the even neighbour (the default rounding mode of nearbyint).
    return static_cast<float>(std::nearbyint(static_cast<double>(ms) / 1000.0));
}

void OfflineBonusX::OnEnabled() {
    (void)_lastPlayTime;
    _contract = Extensions::Get<COfflineBonusX>(this, "");
    _lifetimeDisposables +=
        _contract->GenerateBonus.Subscribe([this](const BonusRequest<float>& r) { GenerateOfflineBonus(r); });
    _lifetimeDisposables += _contract->GenerateBonusDouble.Subscribe(
        [this](const BonusRequest<double>& r) { GenerateOfflineBonusDouble(r); });
    // Registered after subscribing, so a caller that finds the contract here already has handlers
    // behind its commands.
    RegisterForLife(Modules::All(), _contract);
}

void OfflineBonusX::OnDisabled() {
    // Without this, enabling again would add a second pair of handlers and answer each request
    // twice.
    _lifetimeDisposables.Clear();
}

const OfflineBonusConfig& OfflineBonusX::Config() const {
    return _config ? *_config : kDefaults;
}

float OfflineBonusX::GetPassedSeconds(float lastPlayTime) const {
    // Zero means no play time was noted; the negated test also turns NaN away.
    if (!(lastPlayTime > 0))
        return 0;
    // With the default 3 days this is 3 * 24 * 3600 = 259200 seconds. The max below keeps the
    // clamp's upper bound from falling under its lower one if maxWaitDays is negative.
    const float maxSeconds = Config().maxWaitDays * HoursInDay * SecondsInHour;
    return std::clamp(COfflineBonusX::GetCurrentTime() - lastPlayTime, 0.f, std::max(maxSeconds, 0.f));
}

void OfflineBonusX::GenerateOfflineBonus(const BonusRequest<float>& request) const {
    CheckCallback(request);
    const OfflineBonusConfig& config = Config();
    const float seconds = GetPassedSeconds(request.lastPlayTime);
    float amount = 0;
    // With the defaults, exactly 300 seconds earns 0. An absence of 600 seconds at 0.5 per second
    // earns 300, or 250 under a cap of 250.
    if (seconds > config.secondsForGenerateBonus) {
        amount = seconds * request.amountPerSecond;
        if (config.limitMaxBonusAmount)
            amount = std::min(amount, config.maxBonusAmount);
        amount = std::floor(std::max(amount, 0.f));
    }
    // Runs for a zero amount too, so the requester gets an answer either way.
    request.callback(amount);
}

void OfflineBonusX::GenerateOfflineBonusDouble(const BonusRequest<double>& request) const {
    CheckCallback(request);
    const OfflineBonusConfig& config = Config();
    const float seconds = GetPassedSeconds(request.lastPlayTime);
    double amount = 0;
    if (seconds > config.secondsForGenerateBonus) {
        // Multiplied in double because float holds every whole number only up to 16777216.
        amount = static_cast<double>(seconds) * request.amountPerSecond;
        if (config.limitMaxBonusAmount)
            amount = std::min(amount, static_cast<double>(config.maxBonusAmount));
        amount = std::floor(std::max(amount, 0.0));
    }
    request.callback(amount);
}

}  // namespace Tarnwick::Common::Modules::OfflineBonus
