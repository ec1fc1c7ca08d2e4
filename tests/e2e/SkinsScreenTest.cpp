// The skins screen end to end: opened from the lobby, buying with and without enough money, a page whose
// skins are all owned, selecting, paging, closing, and what survives the next start (read back from the
// settings store). Prices and skins come from the authored collection records.
#include "tests/e2e/GameRun.h"

#include "app/HeadlessInputDriver.h"
#include "managers/MCollection.h"
#include "managers/SkinItemsData.h"
#include "screens/SkinsScreen.h"

namespace e2etest {
namespace {

using Orvel::HyperCasualTemplate::Managers::SkinItemData;
using Screens::SkinsScreen;

// Price the buy button should show on `page` (from 0) while `unlocked` of that page's skins are
// owned. The count is itself the index, so Price(0, 1) is the second entry of the first page. Past
// the end the last price holds: with three prices, 5 owned gives index 2. An empty price list
// makes the index -1, which the cast turns into a huge value, and at() throws.
int Price(int page, int unlocked) {
    const auto prices = AuthoredContent::SkinPages()
                            .at(static_cast<std::size_t>(page))
                            .at("skinPrices")
                            .get<std::vector<int>>();
    return prices.at(static_cast<std::size_t>(std::min<int>(unlocked, static_cast<int>(prices.size()) - 1)));
}

// Options for opening a run's settings store directly, outside the game. Only the folder is set,
// to the run's profile, so reads and writes meet the values the game keeps there.
engine::SettingsStore::Options StoreIn(const GameRun& run) {
    engine::SettingsStore::Options o;
    o.folder = run.Profile();
    return o;
}

// Taps the object at a click path as a scripted click does, then lets three frames pass.
void Tap(GameRun& run, const std::string& path) {
    // A failed ASSERT leaves this helper, not the test that called it: the failure is recorded and
    // the test goes on without the tap.
    const app::ClickResolution click = app::ResolveClick(run.Runtime(), path);
    ASSERT_TRUE(click.target) << path << ": " << click.whyNot;
    app::InjectTap(run.Runtime().Headless(), click.target->screenPoint);
    run.StepSeconds(3.0 / 60);
}

// False also when the path resolves to nothing or to an object without a button. Where a test
// expects false, the Tap on the same path that follows checks that the object is there.
bool Interactable(GameRun& run, const std::string& path) {
    const app::ClickResolution click = app::ResolveClick(run.Runtime(), path);
    return click.target && click.target->button && click.target->button->IsInteractable();
}

int UnlockedCount() {
    int count = 0;
    for (const SkinItemData& d : GameRun::Data()->SkinItemsData->Items())
        count += d.IsUnlocked ? 1 : 0;
    return count;
}

// A copy of the flags in skin id order, across the pages, with the first page's skins first. It
// does not follow later purchases, so take it again after a tap that may buy.
std::vector<bool> Unlocked() {
    std::vector<bool> flags;
    for (const SkinItemData& d : GameRun::Data()->SkinItemsData->Items())
        flags.push_back(d.IsUnlocked);
    return flags;
}

// A run on `folder`'s profile up to the skins screen, opened from the lobby and set up.
class SkinsRun {
public:
    explicit SkinsRun(const testsupport::TempFolder& folder) : run(folder) {}

    GameRun run;

    // Null until the screen is shown, has its pages and reports its dialog opened; Open() polls it
    // for that.
    SkinsScreen* Screen() {
        auto* screen = run.Shown<SkinsScreen>("SkinsScreen");
        return screen && screen->PageCount() > 0 && screen->IsDialogOpened() ? screen : nullptr;
    }
    // Dereferences Screen() unchecked, so call it only while the screen is up, after Open()
    // returned true.
    std::string PriceText() { return GameRun::TextOf(Screen()->_priceText); }

    // Seed the store before this call, as it starts the game. It returns false at the first stage
    // that fails or times out; a failed tap ends in false too, since the screen then does not
    // appear within its 2 seconds.
    bool Open() {
        if (!run.Start())
            return false;
        if (!run.StepUntil([&] { return run.ReadyLobby() != nullptr; }, kStartUpSeconds, "lobby"))
            return false;
        Tap(run, "LobbyScreen/SkinsButton");
        return run.StepUntil([&] { return Screen() != nullptr; }, 2, "skins screen");
    }
};

TEST(SkinsScreen, BuyingWithEnoughMoneyUnlocksOneSkinOfThePageAndSelectingItSurvivesARestart) {
    testsupport::TempFolder folder;
    const int money = 10000;
    int bought = -1;
    {
        // The block destroys this run before the store is opened and a second game starts on the
        // same profile.
        SkinsRun skins(folder);
        skins.run.SeedStore({{"Money", money}});
        ASSERT_TRUE(skins.Open());
        SkinsScreen& screen = *skins.Screen();
        EXPECT_EQ(screen.CurrentPage(), 0);
        EXPECT_EQ(screen.PageCount(), static_cast<int>(AuthoredContent::SkinPages().size()));
        EXPECT_EQ(skins.PriceText(), std::to_string(Price(0, 1))) << "a fresh profile owns the first skin";
        EXPECT_TRUE(Interactable(skins.run, "SkinsScreen/BuyButton"));
        EXPECT_TRUE(screen.Cell(1)->Find("Lock")->ActiveSelf());

        Tap(skins.run, "SkinsScreen/BuyButton");
        EXPECT_EQ(GameRun::Data()->Money.Value(), money - Price(0, 1));
        const std::vector<bool> flags = Unlocked();
        const auto pageSize = AuthoredContent::SkinPages()[0].at("skinItemConfigs").size();
        ASSERT_EQ(std::count(flags.begin(), flags.begin() + static_cast<long>(pageSize), true), 2);
        EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 2) << "only the page bought on changes";
        // The test does not assume which skin a purchase unlocks, so the id is found by its flag.
        // The search starts at 1 because skin 0 was owned before; with flags 1, 0, 0, 1 it yields
        // 3.
        for (std::size_t id = 1; id < pageSize; ++id)
            if (flags[id])
                bought = static_cast<int>(id);
        EXPECT_EQ(screen.Revealing(), bought) << "the new skin is being revealed";
        EXPECT_FALSE(screen.Cell(bought)->Find("Lock")->ActiveSelf());
        EXPECT_EQ(skins.PriceText(), std::to_string(Price(0, 2)));
        EXPECT_EQ(GameRun::Data()->SelectedSkinId.Value(), 0) << "a purchase selects nothing";
        // The reveal must be over within this second: Revealing() holds the skin's id during it
        // and -1 after.
        skins.run.StepSeconds(1);
        EXPECT_EQ(screen.Revealing(), -1);

        // A locked skin does not take the selection; an owned one does, and carries the mark.
        int locked = 1;
        // Finds the lowest id still locked: 1, or 2 when the purchase was skin 1. The path below
        // looks on Page1, so the first page needs at least three skins.
        while (flags[static_cast<std::size_t>(locked)])
            ++locked;
        // Click paths number pages from 1 but skins by their id from 0, so Page1 is the page
        // CurrentPage() calls 0.
        Tap(skins.run, "SkinsScreen/Viewport/Pages/Page1/Skin" + std::to_string(locked));
        EXPECT_EQ(GameRun::Data()->SelectedSkinId.Value(), 0);
        Tap(skins.run, "SkinsScreen/Viewport/Pages/Page1/Skin" + std::to_string(bought));
        EXPECT_EQ(GameRun::Data()->SelectedSkinId.Value(), bought);
        EXPECT_TRUE(screen.Cell(bought)->Find("Selected")->ActiveSelf());
        EXPECT_FALSE(screen.Cell(0)->Find("Selected")->ActiveSelf());
        skins.run.End();
    }
    {
        // The temporary GameRun is not started; it supplies the profile folder, the same as the
        // first run's since both take the default name. The -1 defaults below make a missing key
        // fail the comparison.
        engine::SettingsStore store(StoreIn(GameRun(folder)));
        EXPECT_EQ(store.GetInt("SelectedSkinId", -1), bought);
        EXPECT_EQ(store.GetInt("Money", -1), money - Price(0, 1));
        std::string error;
        const auto stored =
            Orvel::HyperCasualTemplate::Managers::ParseSkinItems(store.GetString("SkinItemsData"), error);
        ASSERT_TRUE(stored) << error;
        EXPECT_TRUE((*stored)[static_cast<std::size_t>(bought)].IsUnlocked);
    }
    SkinsRun again(folder);
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(GameRun::Data()->SelectedSkinId.Value(), bought);
    EXPECT_TRUE(Unlocked()[static_cast<std::size_t>(bought)]);
    EXPECT_TRUE(again.Screen()->Cell(bought)->Find("Selected")->ActiveSelf());
    EXPECT_FALSE(again.Screen()->Cell(bought)->Find("Lock")->ActiveSelf());
    EXPECT_EQ(again.PriceText(), std::to_string(Price(0, 2)));
    again.run.End();
}

TEST(SkinsScreen, WithoutEnoughMoneyTheBuyButtonIsDisabledAndTheOwnedSkinsStillChoosable) {
    testsupport::TempFolder folder;
    SkinsRun skins(folder);
    // One short of the next price: at a price of 500 the player has 499, the largest amount that
    // must still be refused.
    const int money = Price(0, 1) - 1;
    skins.run.SeedStore({{"Money", money}});
    ASSERT_TRUE(skins.Open());
    EXPECT_EQ(skins.PriceText(), std::to_string(Price(0, 1)));
    EXPECT_FALSE(Interactable(skins.run, "SkinsScreen/BuyButton"));
    // Tap asserts that the path resolves, so the unchanged money and count below come from a
    // button that refused, not from one that was missing.
    Tap(skins.run, "SkinsScreen/BuyButton");
    EXPECT_EQ(GameRun::Data()->Money.Value(), money);
    EXPECT_EQ(UnlockedCount(), 1);
    Tap(skins.run, "SkinsScreen/Viewport/Pages/Page1/Skin0");
    EXPECT_EQ(GameRun::Data()->SelectedSkinId.Value(), 0);
    EXPECT_TRUE(skins.Screen()->Cell(0)->Find("Selected")->ActiveSelf());

    // The close button brings the lobby back.
    Tap(skins.run, "SkinsScreen/CloseButton");
    EXPECT_TRUE(skins.run.StepUntil(
        [&] { return !skins.run.Shown<SkinsScreen>("SkinsScreen") && skins.run.ReadyLobby(); }, 2,
        "lobby after the close button"));
    skins.run.End();
}

TEST(SkinsScreen, APageWhoseSkinsAreAllOwnedRefusesToSellAndTheNextPageSells) {
    testsupport::TempFolder folder;
    SkinsRun skins(folder);
    const auto pages = AuthoredContent::SkinPages();
    const auto firstPage = pages[0].at("skinItemConfigs").size();
    // One entry for each authored skin, not just the first page's. The entries after the first
    // page keep their default, locked, so the second page starts with nothing owned.
    std::vector<SkinItemData> flags(AuthoredContent::Skins().size());
    for (std::size_t i = 0; i < firstPage; ++i)
        flags[i].IsUnlocked = true;
    const int money = 100000;
    skins.run.SeedStore({{"Money", money}});
    {
        // Written before Open(), in a block that ends this store's life before the game starts on
        // the same profile.
        engine::SettingsStore store(StoreIn(skins.run));
        store.SetString("SkinItemsData", Orvel::HyperCasualTemplate::Managers::SerializeSkinItems(flags));
    }
    ASSERT_TRUE(skins.Open());
    EXPECT_EQ(skins.PriceText(), SkinsScreen::kAllOwned);
    EXPECT_FALSE(Interactable(skins.run, "SkinsScreen/BuyButton"));
    Tap(skins.run, "SkinsScreen/BuyButton");
    EXPECT_EQ(GameRun::Data()->Money.Value(), money);

    // The second page, through its dot of the page indicator.
    Tap(skins.run, "SkinsScreen/Indicator/Dot2");
    EXPECT_EQ(skins.Screen()->CurrentPage(), 1) << "the page of the dot, while the scroller settles on it";
    skins.run.StepSeconds(1);
    EXPECT_EQ(skins.Screen()->CurrentPage(), 1);
    // Ownership counts per page: the full first page does not raise this one's price, which starts
    // at index 0.
    EXPECT_EQ(skins.PriceText(), std::to_string(Price(1, 0)));
    EXPECT_TRUE(Interactable(skins.run, "SkinsScreen/BuyButton"));
    Tap(skins.run, "SkinsScreen/BuyButton");
    EXPECT_EQ(GameRun::Data()->Money.Value(), money - Price(1, 0));
    const auto now = Unlocked();
    EXPECT_EQ(std::count(now.begin() + static_cast<long>(firstPage), now.end(), true), 1);

    // Escape closes the screen.
    skins.run.Runtime().Headless().InjectKey(engine::Key::Escape, true);
    skins.run.StepSeconds(1.0 / 60);
    skins.run.Runtime().Headless().InjectKey(engine::Key::Escape, false);
    EXPECT_TRUE(skins.run.StepUntil(
        [&] { return !skins.run.Shown<SkinsScreen>("SkinsScreen") && skins.run.ReadyLobby(); }, 2,
        "lobby after Escape"));
    skins.run.End();
}

TEST(SkinsScreen, ASwipeFlicksToTheNextPageAndAShortOneSpringsBack) {
    testsupport::TempFolder folder;
    SkinsRun skins(folder);
    ASSERT_TRUE(skins.Open());
    const app::ClickResolution viewport = app::ResolveClick(skins.run.Runtime(), "SkinsScreen/Viewport");
    ASSERT_TRUE(viewport.target) << viewport.whyNot;
    const engine::Vec2 from = viewport.target->screenPoint;
    auto& platform = skins.run.Runtime().Headless();
    // Drags one pointer sideways by dx in four equal moves, one a frame, then releases it: -200
    // passes -50, -100, -150 and -200. The step after each event lets the game see a movement over
    // several frames, not a single jump.
    const auto swipe = [&](float dx) {
        platform.InjectPointer({engine::PointerPhase::Down, 0, from, {}});
        skins.run.StepSeconds(1.0 / 60);
        for (int step = 1; step <= 4; ++step) {
            platform.InjectPointer(
                {engine::PointerPhase::Move, 0, from + engine::Vec2{dx * step / 4.f, 0}, {}});
            skins.run.StepSeconds(1.0 / 60);
        }
        platform.InjectPointer({engine::PointerPhase::Up, 0, from + engine::Vec2{dx, 0}, {}});
        skins.run.StepSeconds(1);  // the scroller settles on a page
    };
    swipe(-10);
    EXPECT_EQ(skins.Screen()->CurrentPage(), 0);
    swipe(-200);
    EXPECT_EQ(skins.Screen()->CurrentPage(), 1);
    EXPECT_EQ(skins.PriceText(), std::to_string(Price(1, 0)));
    swipe(-200);
    EXPECT_EQ(skins.Screen()->CurrentPage(), 1) << "the last page stays";
    swipe(200);
    EXPECT_EQ(skins.Screen()->CurrentPage(), 0);
    EXPECT_EQ(UnlockedCount(), 1) << "a swipe over a skin buys nothing";
    skins.run.End();
}

}  // namespace
}  // namespace e2etest
