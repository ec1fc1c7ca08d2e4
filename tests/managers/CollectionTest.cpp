/*
 * Drives the skin collection through its registered contract: how skins are numbered over the
 * pages, how a purchase picks and pays for a skin, and how the selected item follows the data.
 * Every test opens the store first, then adds config, data and collection, either one by one or
 * through AddCore. A purchase takes a page index, reads the money from the data contract, draws
 * one of the page's locked skins by weight and announces it through OnItemUnlocked. The tests
 * therefore look at both contracts, and one also at the store, to see that they agree.
 */
#include "ManagersWorld.h"

namespace managerstest {
namespace {

TEST(MCollection, WaitsForConfigAndDataThenNumbersSkinsAcrossPages) {
    World w;
    w.OpenStore();
    w.WritePages({3, 2});
    w.AddManager<M::MCollection>("Collection");
    w.AddConfig();
    EXPECT_FALSE(w.Collection()) << "still waiting for CData";
    w.AddManager<M::MData>("Data");
    auto collection = w.Collection();
    ASSERT_TRUE(collection);
    ASSERT_EQ(collection->Items.size(), 2u);
    ASSERT_EQ(collection->Items[0]->Count(), 3u);
    ASSERT_EQ(collection->Items[1]->Count(), 2u);
    for (int id = 0; id < 5; ++id) {
        // Ids run on from page to page: 0 to 2 lie on page 0 and 3 to 4 on page 1, so id 4 is
        // found on page 1 at index 4 - 3 = 1.
        const auto& page = *collection->Items[id < 3 ? 0 : 1];
        EXPECT_EQ(page[static_cast<std::size_t>(id < 3 ? id : id - 3)]->Id, id);
        EXPECT_EQ(collection->GetItem(id)->IsUnlocked, id == 0) << id;
    }
}

// One row of the purchase table: the money before the command, the money expected after it, and
// whether a skin must be unlocked.
struct Purchase {
    int money;
    int moneyAfter;
    bool unlocks;
};

TEST(MCollection, PurchaseCostsThePagePriceForItsUnlockedCount) {
    // Page 0 with prices (100, 200) and skin 0 owned: the next skin costs 200.
    const Purchase cases[] = {{150, 150, false}, {200, 0, true}, {250, 50, true}};
    for (const Purchase& c : cases) {
        // A new World for each row, because an unlock in one row would raise the owned count that
        // sets the price of the next.
        World w;
        w.OpenStore();
        w.AddCore({3, 2}, {100, 200});
        auto collection = w.Collection();
        std::vector<int> unlockedIds;
        auto sub = collection->OnItemUnlocked.Subscribe(
            [&](const M::CCollection::ItemPtr& item) { unlockedIds.push_back(item->Id); });
        w.Data()->Money.Set(c.money);
        collection->BuyRandomSkinItem.Execute(0);
        EXPECT_EQ(w.Data()->Money.Value(), c.moneyAfter) << c.money;
        // Fatal on purpose: the checks below read unlockedIds[0], which must exist.
        ASSERT_EQ(unlockedIds.size(), c.unlocks ? 1u : 0u) << c.money;
        if (c.unlocks) {
            // The draw is random among the locked skins of page 0, so 1 and 2 are both right; 0 is
            // owned, and 3 and 4 belong to page 1.
            EXPECT_TRUE(unlockedIds[0] == 1 || unlockedIds[0] == 2) << unlockedIds[0];
            EXPECT_TRUE(collection->GetItem(unlockedIds[0])->IsUnlocked);
            EXPECT_TRUE((*w.Data()->SkinItemsData)[static_cast<std::size_t>(unlockedIds[0])].IsUnlocked);
            EXPECT_TRUE(w.Store().HasKey(M::MData::PrefsNames::SKIN_ITEMS));
            EXPECT_EQ(w.Data()->SelectedSkinId.Value(), 0) << "buying does not select";
        }
        // Ends the subscription while unlockedIds, which the handler holds by reference, still
        // exists.
        sub.Dispose();
    }
}

// Page 0 has the single skin 0, which is owned from the start, so there is nothing left to draw
// and the 1000 stays whole.
TEST(MCollection, FullPageIgnoresPurchases) {
    World w;
    w.OpenStore();
    w.AddCore({1, 2});
    w.Data()->Money.Set(1000);
    w.Collection()->BuyRandomSkinItem.Execute(0);
    EXPECT_EQ(w.Data()->Money.Value(), 1000);
}

// Two pages' worth of bad indexes around the only valid one, 0: the exception passes through
// Execute to the caller and no money is taken.
TEST(MCollection, PageOutsideThePagesFailsToTheCaller) {
    World w;
    w.OpenStore();
    w.AddCore({1});
    w.Data()->Money.Set(1000);
    EXPECT_THROW(w.Collection()->BuyRandomSkinItem.Execute(1), std::out_of_range);
    EXPECT_THROW(w.Collection()->BuyRandomSkinItem.Execute(-1), std::out_of_range);
    EXPECT_EQ(w.Data()->Money.Value(), 1000);
}

// Skin 0 has the only weight but is owned, so the weights still in the draw add up to 0. The 100
// would cover the price of 10, which shows that the draw fails before the payment.
TEST(MCollection, LockedSkinsWithoutWeightFailBeforeTakingTheMoney) {
    World w;
    w.OpenStore();
    w.Write("records/page0.json", R"({"type": "CollectionPageConfig", "skinPrices": [10],
        "skinItemConfigs": [{"weight": 1}, {"weight": 0}, {"weight": 0}]})");
    w.pagePaths.push_back("records/page0.json");
    w.AddConfig();
    w.AddManager<M::MData>("Data");
    w.AddManager<M::MCollection>("Collection");
    w.Data()->Money.Set(100);
    EXPECT_THROW(w.Collection()->BuyRandomSkinItem.Execute(0), std::invalid_argument);
    EXPECT_EQ(w.Data()->Money.Value(), 100);
}

TEST(MCollection, DrawFollowsTheWeights) {
    World w;
    w.OpenStore();
    w.Write("records/page0.json", R"({"type": "CollectionPageConfig", "skinPrices": [1],
        "skinItemConfigs": [{"weight": 5}, {"weight": 1}, {"weight": 3}]})");
    w.pagePaths.push_back("records/page0.json");
    w.AddConfig();
    w.AddManager<M::MData>("Data");
    w.AddManager<M::MCollection>("Collection");
    auto collection = w.Collection();
    int picks[3] = {0, 0, 0};
    auto sub = collection->OnItemUnlocked.Subscribe([&](const M::CCollection::ItemPtr& item) {
        ++picks[item->Id];
        item->IsUnlocked = false;  // lock it again for the next draw
    });
    // Enough for every draw: the only price step is 1, so 4000 draws cost 4000.
    w.Data()->Money.Set(1000000);
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
        collection->BuyRandomSkinItem.Execute(0);
    EXPECT_EQ(picks[0], 0) << "skin 0 is owned";
    EXPECT_EQ(picks[1] + picks[2], draws);
    EXPECT_NEAR(static_cast<double>(picks[2]) / picks[1], 3.0, 0.4) << picks[1] << " vs " << picks[2];
    sub.Dispose();
}

TEST(MCollection, SelectedItemMirrorsTheSelectedSkin) {
    World w;
    w.OpenStore();
    w.AddCore({3, 2});
    auto collection = w.Collection();
    EXPECT_EQ(collection->SelectedItem.Value(), collection->GetItem(0));
    w.Data()->SelectedSkinId.Set(4);
    EXPECT_EQ(collection->SelectedItem.Value()->Id, 4);
    // There are five skins, ids 0 to 4. An id beyond them empties the selection instead of leaving
    // skin 4 in place.
    w.Data()->SelectedSkinId.Set(99);
    EXPECT_FALSE(collection->SelectedItem.Value());
}

TEST(MCollection, RegistrationOutlivesADisable) {
    World w;
    w.OpenStore();
    w.AddCore({2});
    auto* manager = w.rt.FindObject("Collection")->GetComponent<M::MCollection>();
    manager->SetEnabled(false);
    EXPECT_TRUE(w.Collection()) << "the registration stays for the life of the runtime";
    w.Data()->Money.Set(1000);
    w.Collection()->BuyRandomSkinItem.Execute(0);
    EXPECT_EQ(w.Data()->Money.Value(), 1000) << "commands are no longer served";

    manager->SetEnabled(true);
    w.rt.Step();
    // The message is evaluated only when the check fails, so unhandled[0] is read only if there is
    // an entry.
    EXPECT_TRUE(w.unhandled.empty()) << w.unhandled[0];
    w.Collection()->BuyRandomSkinItem.Execute(0);
    // Only a drop is checked, since the price comes from AddCore's own default and is not set
    // here.
    EXPECT_LT(w.Data()->Money.Value(), 1000) << "enabled again, the commands are served again";
}

}  // namespace
}  // namespace managerstest
