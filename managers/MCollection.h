#pragma once
// The skin-collection manager and its contract. MCollection builds one page of CollectionItems per authored
// CollectionPageConfig from the player's unlock flags, sells a random locked skin of a page for the page's
// current price, and mirrors CData.SelectedSkinId into SelectedItem.
//
// Set-up (when enabled): await CConfig, then CData; build the pages; register CCollection in App::Common()
// for the life of the runtime (RegisterForLife: a second enable finds its own contract registered and binds
// again); bind the commands and the selected-skin mirror into the bag, which disabling clears.
//
// OpenIfAvailable looks for the first page whose current price the money covers and changes nothing: no
// part of the game opens a collection screen, so the command stays a query with no effect.
#include <memory>
#include <vector>

#include "core/Contract.h"
#include "engine/core/Component.h"
#include "managers/CollectionItem.h"
#include "reactive/Command.h"
#include "reactive/ObservableCollection.h"
#include "reactive/ObservableProperty.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"
#include "reactive/Unit.h"

namespace Orvel::HyperCasualTemplate::Managers {

class CConfig;
class CData;

class CCollection : public Tarnwick::Common::Contract<CCollection> {
public:
    using ItemPtr = std::shared_ptr<CollectionItem>;
    using Page = rx::ObservableCollection<ItemPtr>;

    // Buy a random locked skin of the page with this index. An index outside the pages throws
    // std::out_of_range to the executing code.
    Input<rx::Command<int>> BuyRandomSkinItem;
    Input<rx::Command<rx::Unit>> OpenIfAvailable;
    // One collection per page, in page order.
    Output<std::vector<std::unique_ptr<Page>>> Items;
    // The item whose Id is CData.SelectedSkinId, or null.
    Output<rx::ObservableProperty<ItemPtr>> SelectedItem;
    // Executed with the item just bought.
    Output<rx::Command<ItemPtr>> OnItemUnlocked;

    // The first item with this id, pages in order; null when there is none.
    ItemPtr GetItem(int id) const;
};

class MCollection : public engine::Component {
    ENGINE_TYPE(MCollection, engine::Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    void InitSkins();
    void BuyRandomSkinItem(int pageNum);
    // The page's current price: its price ladder at the number of its unlocked items. Throws
    // std::out_of_range for a page index outside the pages.
    int GetPrice(int pageNum) const;
    // The first page whose price the money covers, or -1.
    int OpenIfEnoughMoney() const;

private:
    rx::Task<> Setup();
    const CCollection::Page& PageAt(int pageNum, const char* operation) const;

    std::shared_ptr<CCollection> _contract;
    std::shared_ptr<CData> _data;
    std::shared_ptr<CConfig> _config;
    rx::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Orvel::HyperCasualTemplate::Managers
