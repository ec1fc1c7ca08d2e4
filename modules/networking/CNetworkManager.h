#pragma once
// The network module's public face in Modules::All(): execute UpdateConnectionStatus to start a check, read
// or subscribe to InternetStatus for the outcome. The status view stays valid after the module is gone.
#include <cstdint>
#include <memory>

#include "core/Contract.h"
#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"

namespace Tarnwick::Common::Modules::Networking {

enum class InternetStatus : std::int32_t { None = 0, Connected = 1, NotReachable = 2 };

class CNetworkManager final : public Contract<CNetworkManager> {
public:
    using StatusView =
        std::shared_ptr<const rx::IReadOnlyProperty<::Tarnwick::Common::Modules::Networking::InternetStatus>>;

    Input<rx::Command<>> UpdateConnectionStatus;
    // Set by the manager when it is enabled; null before.
    Output<StatusView> InternetStatus;
};

}  // namespace Tarnwick::Common::Modules::Networking
