/*
 * Follows the player's data from the store into the data contract and back. Once the config is
 * there, the manager loads the stored values, brings them into range and registers the contract;
 * only when the collection and the vibrations contract have arrived does it write the current
 * values and save later changes. Values meant to be found at load must therefore be put into the
 * store before AddCore. Restart tests open two Worlds one after the other on the same profile, and
 * the full-disk tests use a store with a size cap.
 */
#include "ManagersWorld.h"

namespace managerstest {
namespace {

using Keys = M::MData::PrefsNames;

// The order of these waits matters: the collection waits for CData, so if the data manager waited
// for the collection before registering, neither would ever finish. The managers are added one at
// a time to catch each stage.
TEST(MData, WaitsForConfigThenRegistersBeforeWaitingForTheCollection) {
    World w;
    w.OpenStore();
    w.WritePages({3, 2});
    w.AddManager<M::MData>("Data");
    EXPECT_FALSE(w.Data()) << "CData waits for CConfig";
    w.AddConfig();
    ASSERT_TRUE(w.Data()) << "CData is registered once CConfig is";
    // Saving is bound only after CCollection and the vibrations contract arrive.
    w.Data()->Money.Set(7);
    EXPECT_FALSE(w.Store().HasKey(Keys::MONEY));
    w.AddManager<M::MCollection>("Collection");
    ASSERT_TRUE(w.Collection()) << "CCollection waits for CData, which did not wait for it";
    EXPECT_FALSE(w.Store().HasKey(Keys::MONEY)) << "the saving still waits for the vibrations contract";
    w.AddVibrations();
    // The 7 was set before saving was bound and is not lost, because binding writes the current
    // value.
    EXPECT_EQ(w.Store().GetInt(Keys::MONEY), 7);
    EXPECT_TRUE(w.unhandled.empty());
}

TEST(MData, FirstStartLoadsDefaultsAndWritesTheTogglesAndCountersAtBinding) {
    World w;
    w.OpenStore();
    w.AddCore({3, 2});
    auto data = w.Data();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->CurrentLevelNumber.Value(), 0);
    EXPECT_EQ(data->Money.Value(), 0);
    EXPECT_EQ(data->SelectedSkinId.Value(), 0);
    EXPECT_TRUE(data->SoundEnabled.Value());
    EXPECT_TRUE(data->VibrationEnabled.Value());
    // Pages of 3 and 2 skins make one flat list of 5, in which only skin 0 starts unlocked.
    ASSERT_EQ(data->SkinItemsData->Count(), 5u);
    EXPECT_TRUE((*data->SkinItemsData)[0].IsUnlocked);
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_FALSE((*data->SkinItemsData)[i].IsUnlocked) << i;

    // Read back from the database file itself: each key written once, as an int, with the loaded value.
    const std::pair<const char*, const char*> expected[] = {{Keys::MONEY, "0"},
                                                            {Keys::CURRENT_LEVEL, "0"},
                                                            {Keys::SELECTED_SKIN, "0"},
                                                            {Keys::SOUND, "1"},
                                                            {Keys::VIBRATION, "1"}};
    for (const auto& [key, value] : expected) {
        // Asks for the row itself, so the type can be checked along with the text; GetInt would
        // show only the value.
        const auto stored = w.Stored(key);
        ASSERT_TRUE(stored) << key;
        EXPECT_EQ(stored->type, 1) << key;
        EXPECT_EQ(stored->text, value) << key;
    }
    EXPECT_FALSE(w.Stored(Keys::SKIN_ITEMS)) << "written at the first unlock only";
}

TEST(MData, StoredValuesLoadAndAnyNonZeroBoolReadsAsTrue) {
    World w;
    auto& store = w.OpenStore();
    // These go in before AddCore, because the values are read while the data manager sets itself
    // up.
    store.SetInt(Keys::MONEY, 420);
    store.SetInt(Keys::CURRENT_LEVEL, 12);
    store.SetInt(Keys::SELECTED_SKIN, 2);
    // Any number but 0 counts as on, so 5 loads as true; the binding then saves the bool, which
    // turns the stored 5 into 1.
    store.SetInt(Keys::SOUND, 5);
    store.SetInt(Keys::VIBRATION, 0);
    w.AddCore({3});
    auto data = w.Data();
    EXPECT_EQ(data->Money.Value(), 420);
    EXPECT_EQ(data->CurrentLevelNumber.Value(), 12);
    EXPECT_EQ(data->SelectedSkinId.Value(), 2);
    EXPECT_TRUE(data->SoundEnabled.Value());
    EXPECT_FALSE(data->VibrationEnabled.Value());
    EXPECT_FALSE(w.vibrations->VibrationsEnabled.Value()) << "the stored toggle is applied to the module";
    EXPECT_EQ(store.GetInt(Keys::SOUND), 1) << "rewritten as 1 at binding";
}

TEST(MData, VibrationToggleSurvivesARestart) {
    const auto profile = TempDir("profile");
    {
        // The inner scope ends the first World before the second opens the same profile, so the
        // values can only come from what was saved.
        World w(profile);
        w.OpenStore();
        w.AddCore({1});
        // Only the module's toggle is changed here, not the one in the data contract, so the
        // change has to travel from the module to the store.
        w.vibrations->VibrationsEnabled.Set(false);  // the lobby's toggle
        // The fallback of -1 tells a missing key from a stored 0.
        EXPECT_EQ(w.Store().GetInt(Keys::VIBRATION, -1), 0);
        w.Data()->SoundEnabled.Set(false);
        w.Data()->Money.Set(30);
    }
    World next(profile);
    next.OpenStore();
    next.AddCore({1});
    EXPECT_FALSE(next.Data()->VibrationEnabled.Value());
    EXPECT_FALSE(next.vibrations->VibrationsEnabled.Value());
    EXPECT_FALSE(next.Data()->SoundEnabled.Value());
    EXPECT_EQ(next.Data()->Money.Value(), 30);
}

TEST(MData, UnlockRewritesTheWholeSkinList) {
    World w;
    w.OpenStore();
    w.AddCore({3, 2});
    // Id 3 is the first skin of the second page, so it must turn up as the fourth entry of the
    // flat list.
    auto item = w.Collection()->GetItem(3);
    ASSERT_TRUE(item);
    item->IsUnlocked = true;
    // Raising the event by hand takes the place of a purchase, so no money or random draw is
    // involved. The flag is set first because listeners are handed the item as it stands.
    w.Collection()->OnItemUnlocked.Execute(item);
    EXPECT_TRUE((*w.Data()->SkinItemsData)[3].IsUnlocked);
    const auto stored = w.Stored(Keys::SKIN_ITEMS);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, 3);
    // The exact text fixes the saved form: one entry per skin in id order, locked ones included,
    // with entries 0 and 3 true.
    EXPECT_EQ(stored->text,
              R"([{"IsUnlocked":true},{"IsUnlocked":false},{"IsUnlocked":false},{"IsUnlocked":true},)"
              R"({"IsUnlocked":false}])");
}

// Two stored entries meet five configured skins, as when pages have grown since the last save. The
// stored ones keep their state and ids 2 to 4 are added as locked.
TEST(MData, ShorterStoredSkinListIsExtendedWithLockedSkins) {
    World w;
    w.OpenStore().SetString(Keys::SKIN_ITEMS, R"([{"IsUnlocked":true},{"IsUnlocked":true}])");
    w.AddCore({3, 2});
    const auto& skins = *w.Data()->SkinItemsData;
    ASSERT_EQ(skins.Count(), 5u);
    const bool expected[] = {true, true, false, false, false};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(skins[i].IsUnlocked, expected[i]) << i;
    EXPECT_TRUE(w.Collection()->GetItem(1)->IsUnlocked);
    EXPECT_FALSE(w.Collection()->GetItem(4)->IsUnlocked);
}

TEST(MData, UnreadableSkinListIsKeptAsideAndPlayStartsFromTheDefaults) {
    // Hostile text too: nested 10^5 levels deep (a recursive walk would overflow the stack), a number beyond
    // a double.
    const std::string bad[] = {"not json",
                               R"({"IsUnlocked":true})",
                               R"([{"IsUnlocked":1}])",
                               R"([true])",
                               std::string(100000, '[') + std::string(100000, ']'),
                               R"([{"IsUnlocked":true},1e400])"};
    // The texts fail in different ways: no JSON at all, a wrong root, a wrong member type, a wrong
    // entry type, depth, and number range. The last one starts with a valid entry, yet the text is
    // still rejected as a whole.
    for (const std::string& text : bad) {
        World w;
        w.OpenStore().SetString(Keys::SKIN_ITEMS, text);
        w.AddCore({2});
        ASSERT_TRUE(w.Data()) << text << ": CData is registered all the same";
        ASSERT_TRUE(w.Collection()) << text;
        ASSERT_EQ(w.Data()->SkinItemsData->Count(), 2u);
        EXPECT_TRUE((*w.Data()->SkinItemsData)[0].IsUnlocked);
        EXPECT_FALSE((*w.Data()->SkinItemsData)[1].IsUnlocked);
        // The original text is kept unchanged under a second key, so a later unlock, which
        // rewrites the normal key, does not destroy it.
        EXPECT_EQ(w.Store().GetString(M::MData::kCorruptSkinItemsKey), text);
        const auto errors = w.Texts(engine::LogKind::Error);
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("[MData]"), std::string::npos) << errors[0];
        // Matters most for the nested text, which is 200000 characters long.
        EXPECT_LT(errors[0].size(), 400u) << "the stored text is not copied into the message";
        EXPECT_NE(w.diagnostics.str().find("SkinItemsData.corrupt"), std::string::npos);
        EXPECT_TRUE(w.unhandled.empty());
    }
}

TEST(MData, ResetErasesTheStoreButLeavesTheValuesShown) {
    const auto profile = TempDir("profile");
    {
        World w(profile);
        auto& store = w.OpenStore();
        // A key that is not one of the data manager's own, to show how far the reset reaches.
        store.SetString("qualitySettings", "{}");
        w.AddCore({2});
        w.Data()->Money.Set(500);
        w.Data()->ResetData.Execute();
        EXPECT_EQ(w.Data()->Money.Value(), 500);
        EXPECT_FALSE(store.HasKey(Keys::MONEY));
        EXPECT_FALSE(store.HasKey("qualitySettings")) << "every key goes, not only the player's";
    }
    World next(profile);
    next.OpenStore();
    next.AddCore({2});
    // Also shows that closing the first World did not write the 500 still held in memory back to
    // the store.
    EXPECT_EQ(next.Data()->Money.Value(), 0);
}

TEST(MData, FailedWriteIsReportedAndPlayGoesOn) {
    World w;
    auto& store = w.OpenStore(64 * 1024);
    // Added before the store is filled, so the writes made at binding still fit. A locked entry
    // takes 20 characters, so 200 entries with their commas come to about 4200.
    w.AddCore({200});  // a skin list long enough to need a fresh page
    // Fill the capped store so that no new page can be written.
    const std::string filler(4096, 'x');
    // The cap is 65536 bytes, so at most 16 fillers of 4096 could fit and the 1000 rounds are
    // never used up. FAIL is reached only if the store accepts them all.
    try {
        for (int i = 0; i < 1000; ++i)
            store.SetString("filler" + std::to_string(i), filler);
        FAIL() << "the cap was never reached";
    } catch (const engine::StoreWriteError&) {
    }
    auto item = w.Collection()->GetItem(150);
    item->IsUnlocked = true;
    w.Collection()->OnItemUnlocked.Execute(item);
    EXPECT_TRUE((*w.Data()->SkinItemsData)[150].IsUnlocked) << "the value in memory stands";
    EXPECT_NE(w.diagnostics.str().find("could not save \"SkinItemsData\""), std::string::npos)
        << w.diagnostics.str();
    // The write error must stay inside the manager: it shows in the diagnostics but not as an
    // unhandled exception.
    EXPECT_TRUE(w.unhandled.empty());
}

// Money may be 0 to 2147483647, but a level stops at 2147483646, so that level + 1 still fits an
// int. The two rows cover both ends: -5 becomes 0 and the largest level drops by one, then the
// largest money stays and the smallest level becomes 0.
TEST(MData, HandEditedMoneyAndLevelAreClampedIntoRangeOnLoad) {
    const struct {
        int money, level, expectedMoney, expectedLevel;
    } cases[] = {{-5, 2147483647, 0, 2147483646}, {2147483647, -2147483647 - 1, 2147483647, 0}};
    for (const auto& c : cases) {
        World w;
        auto& store = w.OpenStore();
        store.SetInt(Keys::MONEY, c.money);
        store.SetInt(Keys::CURRENT_LEVEL, c.level);
        w.AddCore({2});
        EXPECT_EQ(w.Data()->Money.Value(), c.expectedMoney);
        EXPECT_EQ(w.Data()->CurrentLevelNumber.Value(), c.expectedLevel);
        EXPECT_EQ(w.Store().GetInt(Keys::MONEY), c.expectedMoney) << "the clamped value is what is saved";
        const std::string d = w.diagnostics.str();
        // Only the first row has money out of range. The level is out of range in both rows, so
        // its message is expected without a condition.
        if (c.money != c.expectedMoney) {
            EXPECT_NE(d.find("stored \"Money\" " + std::to_string(c.money) + " is outside 0..2147483647"),
                      std::string::npos)
                << d;
        }
        EXPECT_NE(d.find("stored \"CurrentLevelNumber\" " + std::to_string(c.level) + " is outside"),
                  std::string::npos)
            << d;
    }
}

TEST(MData, UnsavedValuesAreKeptAndSavedAsSoonAsAWriteSucceeds) {
    World w;
    auto& store = w.OpenStore(64 * 1024);
    w.AddCore({200});
    // A full disk: fill the capped store so that no new page can be written.
    const std::string filler(4096, 'x');
    // Declared outside the loop because it is needed afterwards: when the write throws, it holds
    // the number of fillers stored, and the clean-up deletes exactly those.
    int fillers = 0;
    try {
        for (; fillers < 1000; ++fillers)
            store.SetString("filler" + std::to_string(fillers), filler);
        FAIL() << "the cap was never reached";
    } catch (const engine::StoreWriteError&) {
    }
    // Unlocks a skin as a purchase would announce it, which makes the manager save the whole list.
    auto unlock = [&](int id) {
        auto item = w.Collection()->GetItem(id);
        item->IsUnlocked = true;
        w.Collection()->OnItemUnlocked.Execute(item);
    };
    auto* manager = w.rt.FindObject("Data")->GetComponent<M::MData>();
    unlock(150);
    EXPECT_EQ(manager->UnsavedKeys(), std::vector<std::string>{Keys::SKIN_ITEMS});
    unlock(151);  // a newer value of the same key replaces the kept one
    EXPECT_EQ(manager->UnsavedKeys(), std::vector<std::string>{Keys::SKIN_ITEMS});

    // Room again: the next write that works takes the kept values with it.
    for (int i = 0; i < fillers; ++i)
        store.DeleteKey("filler" + std::to_string(i));
    // A change to another key is enough: once the money is written, the kept skin list follows,
    // and nothing is left unsaved.
    w.Data()->Money.Set(9);
    EXPECT_TRUE(manager->UnsavedKeys().empty());
    std::string error;
    auto saved = M::ParseSkinItems(store.GetString(Keys::SKIN_ITEMS), error);
    ASSERT_TRUE(saved) << error;
    // Both unlocks are there although only the later value was kept, because each save holds the
    // whole list.
    EXPECT_TRUE((*saved)[150].IsUnlocked);
    EXPECT_TRUE((*saved)[151].IsUnlocked);
    EXPECT_EQ(store.GetInt(Keys::MONEY), 9);
    EXPECT_NE(w.diagnostics.str().find("saved \"SkinItemsData\" after all"), std::string::npos);

    // Without any further change the retry timer saves them.
    for (fillers = 0; fillers < 1000; ++fillers) {
        try {
            store.SetString("filler" + std::to_string(fillers), filler);
        } catch (const engine::StoreWriteError&) {
            // Leaves fillers at the number stored, as above. If the store never filled up, the
            // next unlock would be saved and the check for an unsaved key would fail.
            break;
        }
    }
    unlock(152);
    ASSERT_EQ(manager->UnsavedKeys(), std::vector<std::string>{Keys::SKIN_ITEMS});
    for (int i = 0; i < fillers; ++i)
        store.DeleteKey("filler" + std::to_string(i));
    // At 60 frames a second this runs for the retry time plus two frames, with no other change
    // that could trigger the save.
    w.rt.Step(static_cast<int>(M::MData::kRetrySeconds * 60) + 2);
    EXPECT_TRUE(manager->UnsavedKeys().empty());
    saved = M::ParseSkinItems(store.GetString(Keys::SKIN_ITEMS), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_TRUE((*saved)[152].IsUnlocked);
    EXPECT_TRUE(w.unhandled.empty());
}

TEST(MData, DisablingWithdrawsTheContractAndStopsSaving) {
    World w;
    w.OpenStore();
    w.AddCore({2});
    auto data = w.Data();
    auto* manager = w.rt.FindObject("Data")->GetComponent<M::MData>();
    manager->SetEnabled(false);
    EXPECT_FALSE(w.Data());
    // The contract held here can still be changed after the withdrawal, but nothing listens for
    // saving any more. The store keeps the 0 written at binding, and the fallback of -1 would show
    // a missing key.
    data->Money.Set(5);
    EXPECT_EQ(w.Store().GetInt(Keys::MONEY, -1), 0);
}

// AddConfig without WritePages gives a configuration with no pages. The set-up then ends in an
// error that reaches the unhandled list, and the contract is never registered.
TEST(MData, ConfigurationWithoutSkinsEndsTheSetUp) {
    World w;
    w.OpenStore();
    w.AddConfig();
    w.AddManager<M::MData>("Data");
    EXPECT_FALSE(w.Data());
    ASSERT_EQ(w.unhandled.size(), 1u);
    EXPECT_NE(w.unhandled[0].find("no skin"), std::string::npos) << w.unhandled[0];
}

}  // namespace
}  // namespace managerstest
