/*
 * Turns the authored skin pages and the player's unlock flags into shared items, and sells locked
 * ones by weighted draw. Set-up waits for the configuration and the player data, builds the pages,
 * publishes the contract and then binds its commands. A purchase runs from the page check through
 * price, money and weights to the draw, then flips the item's flag and announces it. Saving is
 * left to whoever listens to that announcement, as MData does.
 */
#include "managers/MCollection.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/ContractExtension.h"
#include "core/RegisterForLife.h"
#include "core/SaturatingSum.h"
#include "engine/core/Runtime.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "reactive/Awaitables.h"

namespace Orvel::HyperCasualTemplate::Managers {

CCollection::ItemPtr CCollection::GetItem(int id) const {
    for (const auto& page : Items) {
        for (const ItemPtr& item : *page) {
            if (item->Id == id)
                return item;
        }
    }
    return nullptr;
}

void MCollection::OnEnabled() {
    Setup().BindTo(Lifetime()).Forget("MCollection.OnEnable");
}

// The contract stays registered after this, but its commands no longer reach this component until
// the next enable binds them again.
void MCollection::OnDisabled() {
    _lifetimeDisposables.Clear();
}

rx::Task<> MCollection::Setup() {
    _contract = Tarnwick::Common::Extensions::Get<CCollection>(this, "");
    _config = co_await AwaitContract<CConfig>(App::Common());
    _data = co_await AwaitContract<CData>(App::Common());
    // The pages are filled before the contract is registered, so code awaiting CCollection never
    // finds it without them. The selected-skin binding below needs them as well, since GetItem
    // searches them.
    InitSkins();
    // Stays registered for the life of the runtime; a second enable finds its own contract registered and
    // goes on binding (a plain Register would refuse the duplicate and end the set-up here).
    Tarnwick::Common::Modules::RegisterForLife(App::Common(), _contract);
    _lifetimeDisposables.Add(
        _contract->BuyRandomSkinItem.Subscribe([this](int page) { BuyRandomSkinItem(page); }));
    _lifetimeDisposables.Add(_contract->OpenIfAvailable.Subscribe([this](rx::Unit) { OpenIfEnoughMoney(); }));
    _lifetimeDisposables.Add(_data->SelectedSkinId.Subscribe(
        [this](int id) { _contract->SelectedItem.Set(_contract->GetItem(id)); }));
}

// Ids run on across pages: with pages of 3 and 4 skins the first gets 0 to 2 and the second 3 to
// 6. The same number indexes the unlock flags, which MData has grown to at least the configured
// skin count before CData is registered. Clearing first keeps a second enable from doubling the
// pages.
void MCollection::InitSkins() {
    _contract->Items.clear();
    const CData::SkinItems& flags = *_data->SkinItemsData;
    int id = 0;
    for (const auto& pageConfig : _config->CollectionPages()) {
        auto page = std::make_unique<CCollection::Page>();
        for (const auto& skin : pageConfig->skinItemConfigs) {
            auto item = std::make_shared<CollectionItem>();
            item->Id = id;
            item->Name = skin.name;
            item->Preview = skin.preview;
            item->Material = skin.material;
            item->Color = skin.color;
            item->weight = skin.weight;
            item->IsUnlocked = flags[static_cast<std::size_t>(id)].IsUnlocked;
            page->Add(std::move(item));
            ++id;
        }
        _contract->Items.push_back(std::move(page));
    }
}

const CCollection::Page& MCollection::PageAt(int pageNum, const char* operation) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. With three pages,
    // 0 to 2 pass and 3 throws.
    if (pageNum < 0 || static_cast<std::size_t>(pageNum) >= _contract->Items.size())
        throw std::out_of_range(std::string("[MCollection] ") + operation + ": page " +
                                std::to_string(pageNum) + " is outside the " +
                                std::to_string(_contract->Items.size()) + " pages");
    return *_contract->Items[static_cast<std::size_t>(pageNum)];
}

// With prices 100, 200, 300 and two skins unlocked this reads index 2, so 300; with five unlocked
// the index is held at 2 and the price stays 300.
int MCollection::GetPrice(int pageNum) const {
    const CCollection::Page& page = PageAt(pageNum, "GetPrice");
    int unlocked = 0;
    for (const auto& item : page)
        unlocked += item->IsUnlocked ? 1 : 0;
    return _config->CollectionPages()[static_cast<std::size_t>(pageNum)]->GetSkinItemPrice(unlocked);
}

void MCollection::BuyRandomSkinItem(int pageNum) {
    const CCollection::Page& page = PageAt(pageNum, "BuyRandomSkinItem");
    std::vector<CCollection::ItemPtr> locked;
    for (const auto& item : page) {
        if (!item->IsUnlocked)
            locked.push_back(item);
    }
    // Taken before the sold-out check, so a page without prices throws even when nothing is left
    // to buy.
    const int price = GetPrice(pageNum);
    if (locked.empty())
        return;
    // Money equal to the price is enough.
    if (_data->Money.Value() < price)
        return;
    // The draw is checked before the money is taken: a page whose locked skins cannot be drawn must not
    // charge for nothing.
    std::int64_t total = 0;
    // Summed in 64 bits so that large weights cannot wrap; the total must then fit the 32-bit draw
    // below.
    for (const auto& item : locked) {
        if (item->Weight() < 0)
            throw std::invalid_argument("[MCollection] skin " + std::to_string(item->Id) +
                                        " has the negative weight " + std::to_string(item->Weight()));
        total += item->Weight();
    }
    if (total <= 0 || total > INT32_MAX)
        throw std::invalid_argument("[MCollection] the locked skins of page " + std::to_string(pageNum) +
                                    " have the total weight " + std::to_string(total) +
                                    "; every skin needs a positive weight");
    _data->Money.Set(Tarnwick::Common::Misc::Utils::SaturatingAdd(
        _data->Money.Value(), -static_cast<std::int64_t>(price), "[MCollection] Money", 0));
    // The weighted pick over the runtime's seeded generator.
    std::vector<CollectionItem*> candidates;
    candidates.reserve(locked.size());
    for (const auto& item : locked)
        candidates.push_back(item.get());
    const std::int32_t draw = GetRuntime().Random().Range(0, static_cast<std::int32_t>(total));
    CollectionItem* chosen =
        Tarnwick::Common::Extensions::WeightExtension::GetRandomWeightWith(candidates, draw);
    CCollection::ItemPtr picked;
    // The draw works on raw pointers, while the contract hands out shared ones, so the chosen item
    // is found again by address.
    for (const auto& item : locked) {
        if (item.get() == chosen)
            picked = item;
    }
    // Unlocked before the announcement, so listeners already see the item as owned and GetPrice
    // already counts it.
    picked->IsUnlocked = true;
    _contract->OnItemUnlocked.Execute(picked);
}

int MCollection::OpenIfEnoughMoney() const {
    for (std::size_t i = 0; i < _contract->Items.size(); ++i) {
        if (_data->Money.Value() >= GetPrice(static_cast<int>(i)))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Orvel::HyperCasualTemplate::Managers
