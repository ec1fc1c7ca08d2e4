/*
 * Runs a system's life cycle: creation subscribes it to the updates its marker interfaces ask for,
 * and enabling starts the preparation and hands over the infos. The _initialized flag links the
 * two, as provider updates and info deliveries wait for it.
 */
#include "infosystems/BaseSystem.h"

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"

namespace Tarnwick::Common::InfoSystems::SystemImplementation {

void BaseSystemCore<>::Awake() {
    // The sealed handlers leave only the per-frame ones to declare; the engine's descriptor tells.
    const std::uint32_t phases = GetType().Phases();
    for (auto [bit, name] :
         {std::pair{engine::kPhaseUpdate, "Update"}, {engine::kPhaseFixedUpdate, "FixedUpdate"}}) {
        if (phases & bit) {
            Orvel::Utils::OrvelLog::Report(engine::LogKind::Error,
                                           "[BaseSystem]: Prohibited method declared! BaseSystem = " +
                                               GetType().FullName() + "; methodName = " + name);
        }
    }
    if (dynamic_cast<ISystemWithUpdate*>(this)) {
        _withUpdate = true;
        SubscribeUpdate();
    }
    if (dynamic_cast<ISystemWithFixedUpdate*>(this)) {
        _withFixedUpdate = true;
        SubscribeFixedUpdate();
    }
    if (dynamic_cast<ISystemWithLateUpdate*>(this)) {
        _withLateUpdate = true;
        SubscribeLateUpdate();
    }
    // Runs before SetUpTypes, so a system with info types has no infos container yet inside
    // OnCreate.
    OnCreate();
    SetUpTypes();
}

void BaseSystemCore<>::OnEnabled() {
    // Reset first, otherwise a true value from an earlier enable would let infos through before
    // the new preparation completes.
    _initialized.Set(false);
    _preparation.Cancel();
    _preparation = rx::CancellationSource();
    const rx::CancellationToken token = _preparation.Token();
    Prepare(token).BindTo(Lifetime()).CancelWith(token).Forget(GetType().FullName() + ".OnSystemEnable");
    HandOverInfos();
}

void BaseSystemCore<>::OnDisabled() {
    // The hook runs before the bag is cleared, so the system's subscriptions still exist inside
    // it.
    OnSystemDisable();
    LifetimeDisposables.Clear();
}

rx::Task<> BaseSystemCore<>::Prepare(rx::CancellationToken) {
    co_await OnSystemEnable();
    _initialized.Set(true);
}

}  // namespace Tarnwick::Common::InfoSystems::SystemImplementation
