/*
 * Checks whether a configured address answers and publishes the outcome as a status property on
 * the module's contract. A request on the contract starts CheckRoutine, which launches
 * RequestRoutine attempts until one succeeds or time runs out; the two communicate through
 * _lastAttemptState. A failed check schedules AutoCheckRoutine, which starts the next one, so
 * checking repeats until a success or until the component is disabled.
 */
#include "modules/networking/NetworkManager.h"

#include <optional>

#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceServices.h"

namespace Tarnwick::Common::Modules::Networking {

using Orvel::Utils::OrvelLog;

void NetworkManager::OnEnabled() {
    // OnDisabled disposes the bag, so enabling again needs a fresh one for its subscriptions.
    if (_lifeTimeDisposables->IsDisposed())
        _lifeTimeDisposables = std::make_unique<rx::SubscriptionBag>();
    _contract = Extensions::Get<CNetworkManager>(this, "");
    *_lifeTimeDisposables +=
        _contract->UpdateConnectionStatus.Subscribe([this] { OnCheckInternetConnection(); });
    // The status view is set and reset to None before the contract is registered, so whoever finds
    // it in Modules::All() never meets a null view or the result of an earlier enabling.
    _contract->InternetStatus = _state;
    _state->Set(InternetStatus::None);
    *_lifeTimeDisposables += Modules::All().Register(_contract);
}

void NetworkManager::OnDisabled() {
    StopRoutines();
    _www.Dispose();
    _lifeTimeDisposables->Dispose();
}

void NetworkManager::StopRoutines() {
    StopRoutine(_waiterForInternet);
    StopRoutine(_connectionRequestRoutine);
    StopRoutine(_autoCheckCoroutine);
}

void NetworkManager::OnCheckInternetConnection() {
    if (_stateAlwaysConnected) {
        OrvelLog::LogWarning("[MNetwork]: Connection state always is CONNECTED!!!");
        _state->Set(InternetStatus::Connected);
        return;
    }
    // A new request replaces a running check or a pending automatic one, so two checks never
    // compete for _www and _lastAttemptState.
    StopRoutines();
    _www.Dispose();
    _waiterForInternet = StartRoutine(CheckRoutine(_timeout));
}

std::string NetworkManager::TestAddress() const {
    if (!_config)
        return {};
    return _wwwForChinese ? _config->testAddressForChina : _config->testAddress;
}

engine::Routine NetworkManager::CheckRoutine(float timeout) {
    engine::Runtime& runtime = GetRuntime();
    float t = 0;
    _lastAttemptState = ConnectionAttemptState::None;
    if (TestAddress().empty())
        OrvelLog::LogError(_wwwForChinese ? "[MNetwork]: no test address for China is configured"
                                          : "[MNetwork]: no test address is configured");
    // The timeout bounds the whole check, retries included. With a timeout of 5 and frames of 0.5
    // seconds the body runs at most ten times; while an attempt is in the Wait state it only
    // counts time.
    while (t < timeout) {
        if (_lastAttemptState == ConnectionAttemptState::None ||
            _lastAttemptState == ConnectionAttemptState::Error)
            _connectionRequestRoutine = StartRoutine(RequestRoutine());
        else if (_lastAttemptState == ConnectionAttemptState::Success)
            break;
        t += static_cast<float>(runtime.Time().DeltaTime());
        co_await engine::NextFrame{};
    }
    // Read after the loop, so a success that arrives during the last frame's wait still counts.
    const bool connected = _lastAttemptState == ConnectionAttemptState::Success;
    _state->Set(connected ? InternetStatus::Connected : InternetStatus::NotReachable);
    // After a timeout an attempt may still be waiting; it is stopped so that it cannot change the
    // state later.
    StopRoutine(_connectionRequestRoutine);
    _www.Dispose();
    if (!connected)
        _autoCheckCoroutine = StartRoutine(AutoCheckRoutine());
}

engine::Routine NetworkManager::RequestRoutine() {
    // Wait keeps CheckRoutine from launching another attempt while this one is open.
    _lastAttemptState = ConnectionAttemptState::Wait;
    const std::string address = TestAddress();
    if (address.empty()) {
        _lastAttemptState = ConnectionAttemptState::Error;
        co_return;
    }
    // Shared with the callback, so an answer that comes after this routine was stopped still
    // writes to live memory.
    auto outcome = std::make_shared<std::optional<bool>>();
    _www = engine::DeviceServices::Of(GetRuntime())
               .Web()
               .Get(address, _timeout, [outcome](const engine::WebResult& result) { *outcome = result.ok; });
    while (!outcome->has_value())
        co_await engine::NextFrame{};
    _lastAttemptState = **outcome ? ConnectionAttemptState::Success : ConnectionAttemptState::Error;
    _www.Dispose();
}

engine::Routine NetworkManager::AutoCheckRoutine() {
    co_await engine::WaitSeconds{_autoCheckDelay};
    // This routine is about to end; forget it so the new check does not stop the routine that is running.
    _autoCheckCoroutine = {};
    OnCheckInternetConnection();
}

}  // namespace Tarnwick::Common::Modules::Networking
