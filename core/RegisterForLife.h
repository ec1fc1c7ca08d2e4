#pragma once
// Modules whose registration stays for the life of the application drop the registration handle. When such
// a module is disabled and enabled again it gets the same contract back from the registry; registering that
// very contract again would be refused as a duplicate and end the enable step with an error, although the
// container already serves it. So a module registers only when the container does not already hold its own
// contract; a different contract of the same type is still refused by the container.
#include <memory>

#include "core/Container.h"

namespace Tarnwick::Common::Modules {

template <class T>
void RegisterForLife(Container& container, const std::shared_ptr<T>& contract) {
    if (container.Resolve<T>() == contract)
        return;
    [[maybe_unused]] rx::Disposable lifelong = container.Register(contract);
}

}  // namespace Tarnwick::Common::Modules
