#include "core/Container.h"

#include <algorithm>

namespace Tarnwick::Common {

rx::Disposable Container::Register(ContractPtr contract) {
    if (!contract)
        throw std::invalid_argument("Value cannot be null. (Parameter 'contract')");
    const Contract<>& object = *contract;
    const std::type_index key(typeid(object));
    auto& contracts = _state->contracts;
    const bool sameObject = std::any_of(contracts.begin(), contracts.end(),
                                        [&](const auto& entry) { return entry.second == contract; });
    if (sameObject || contracts.contains(key)) {
        throw std::logic_error("Current type " + Orvel::Common::DottedName(typeid(object)) +
                               " of contract is exists in container");
    }
    contracts.emplace(key, contract);
    // Keep the state alive through the dispatch: a subscriber may drop the container.
    auto state = _state;
    state->newContract.OnNext(contract);

    std::weak_ptr<State> weak = state;
    return rx::Disposable::FromAction([weak, key] {
        // Whichever contract is stored under the key by then (a later registration of the same type too).
        if (auto s = weak.lock())
            s->contracts.erase(key);
    });
}

}  // namespace Tarnwick::Common
