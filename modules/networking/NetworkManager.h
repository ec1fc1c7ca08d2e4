#pragma once
// Tells whether the internet is reachable. A check fetches the configured test page, retrying at once every
// frame after a failed attempt until the time-out has passed; the status keeps its previous value while the
// check runs, then becomes Connected or NotReachable. After a failed check the manager checks again by itself
// after `_autoCheckDelay` seconds of game time, until a check succeeds. A new request restarts the check.
//
// Decisions:
// - Disabling disposes the subscription bag for good, which withdraws the binding and the registration;
//   enabling again starts a fresh bag, binds again and registers again (the contract is the same object).
//   The request in flight is cancelled on disable.
// - A missing config or an empty test address makes every attempt fail (and is logged as an error once
//   per check), so the status honestly reads NotReachable instead of waiting forever.
#include <cstdint>
#include <memory>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "modules/networking/CNetworkManager.h"
#include "modules/networking/NetworkConfig.h"
#include "reactive/SubscriptionBag.h"

namespace Tarnwick::Common::Modules::Networking {

enum class ConnectionAttemptState : std::int32_t { None = 0, Wait = 1, Success = 2, Error = 3 };

class NetworkManager final : public engine::Component {
    ENGINE_TYPE(NetworkManager, engine::Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    // Bound to UpdateConnectionStatus.
    void OnCheckInternetConnection();

    InternetStatus Status() const { return _state->Value(); }

    static void DescribeFields(engine::FieldTable<NetworkManager>& f) {
        f.Field("_config", &NetworkManager::_config)
            .Field("_timeout", &NetworkManager::_timeout)
            .Field("_autoCheckDelay", &NetworkManager::_autoCheckDelay)
            .Field("_stateAlwaysConnected", &NetworkManager::_stateAlwaysConnected)
            .Field("_wwwForChinese", &NetworkManager::_wwwForChinese);
    }

    // Authored.
    engine::AssetRef<NetworkConfig> _config;
    float _timeout = 5;
    float _autoCheckDelay = 10;
    bool _stateAlwaysConnected = false;  // FOR CHINA PRODUCTION
    bool _wwwForChinese = false;

private:
    engine::Routine CheckRoutine(float timeout);
    engine::Routine RequestRoutine();
    engine::Routine AutoCheckRoutine();
    std::string TestAddress() const;
    void StopRoutines();

    ConnectionAttemptState _lastAttemptState = ConnectionAttemptState::None;
    engine::RoutineHandle _connectionRequestRoutine;
    engine::RoutineHandle _waiterForInternet;
    engine::RoutineHandle _autoCheckCoroutine;
    rx::Disposable _www;
    std::shared_ptr<rx::ObservableProperty<InternetStatus>> _state =
        std::make_shared<rx::ObservableProperty<InternetStatus>>(InternetStatus::None);
    std::shared_ptr<CNetworkManager> _contract;
    std::unique_ptr<rx::SubscriptionBag> _lifeTimeDisposables = std::make_unique<rx::SubscriptionBag>();
};

}  // namespace Tarnwick::Common::Modules::Networking
