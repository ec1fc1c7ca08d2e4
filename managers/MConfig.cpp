/*
 * Publishes the authored records as CConfig. Enabling fills the contract first and registers it
 * last, so code awaiting it does not meet a half-filled configuration; disabling clears the bag
 * that holds the registration.
 */
#include "managers/MConfig.h"

#include <stdexcept>
#include <string>

#include "core/App.h"
#include "core/ContractExtension.h"

namespace Orvel::HyperCasualTemplate::Managers {

// Checked at each read, because OnEnabled does not test the core record.
const Configs::CoreConfig& CConfig::Core() const {
    if (!CoreConfig.Value())
        throw std::logic_error("[CConfig] no CoreConfig record is set");
    return *CoreConfig.Value();
}

void MConfig::OnEnabled() {
    _contract = Tarnwick::Common::Extensions::Get<CConfig>(this, "");
    _contract->CoreConfig.Set(coreConfig.Shared());
    // Gathered in a local list, so a null entry throws before the page list is set or the contract
    // registered.
    CConfig::PageList pages;
    pages.reserve(collectionPagesConfig.size());
    for (std::size_t i = 0; i < collectionPagesConfig.size(); ++i) {
        // A null entry would reach every consumer as a page without skins or prices; refuse it here.
        if (!collectionPagesConfig[i])
            throw std::invalid_argument("[MConfig] collectionPagesConfig[" + std::to_string(i) +
                                        "] is not set");
        pages.push_back(collectionPagesConfig[i].Shared());
    }
    _contract->CollectionPagesConfig.Set(std::move(pages));
    _lifetimeDisposables.Add(App::Common().Register(_contract));
}

void MConfig::OnDisabled() {
    _lifetimeDisposables.Clear();
}

}  // namespace Orvel::HyperCasualTemplate::Managers
