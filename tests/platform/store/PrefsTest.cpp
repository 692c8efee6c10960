#include "platform/store/Prefs.h"

#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

namespace rs {
namespace {

TEST(PrefsTest, GameCallsReachTheInstalledStoreAndItsObserver) {
  auto store = PreferenceStore::OpenInMemory();
  std::vector<std::pair<std::string, int>> journal;
  store->SetWriteObserver([&](std::string_view key, int value) { journal.emplace_back(key, value); });
  Prefs::Install(store.get());
  Prefs::SetInt("EarnedCoins", 40);
  EXPECT_EQ(store->GetInt("EarnedCoins"), 40);
  EXPECT_EQ(Prefs::GetInt("EarnedCoins"), 40);
  EXPECT_TRUE(Prefs::HasKey("EarnedCoins"));
  EXPECT_EQ(Prefs::GetInt("AudioActive", 1), 1);
  EXPECT_EQ(journal, (std::vector<std::pair<std::string, int>>{{"EarnedCoins", 40}}));

  // The fallback is a fresh store: nothing leaks into or out of the one that was installed.
  Prefs::Install(nullptr);
  EXPECT_FALSE(Prefs::HasKey("EarnedCoins"));
  Prefs::SetInt("CurrentSkinID", 2);
  EXPECT_FALSE(store->HasKey("CurrentSkinID"));
  EXPECT_EQ(&Prefs::Current(), &Prefs::Current());
  Prefs::Install(nullptr);
}

TEST(PrefsTest, BatchesAndRangedReadsReachTheInstalledStore) {
  auto store = PreferenceStore::OpenInMemory();
  Prefs::Install(store.get());
  EXPECT_TRUE(Prefs::SetInts({{"CurrentLevelIndex", 0}, {"CurrentLevelLoopIndex", 4}}));
  Prefs::Batch batch;
  batch.SetInt("EarnedCoins", 7).SetInt("SkinAcquired_" + std::to_string(3), 1);
  EXPECT_FALSE(store->HasKey("EarnedCoins")) << "nothing is stored before the commit";
  EXPECT_TRUE(batch.Commit());
  EXPECT_TRUE(batch.Empty());
  EXPECT_EQ(store->List(), (std::vector<std::pair<std::string, int>>{
                               {"CurrentLevelIndex", 0}, {"CurrentLevelLoopIndex", 4}, {"EarnedCoins", 7}, {"SkinAcquired_3", 1}}));

  // In range: read as stored. Outside: the default, written back; the other keys are untouched.
  EXPECT_EQ(Prefs::GetIntInRange("CurrentLevelLoopIndex", 0, 10, 0), 4);
  store->SetInt("CurrentLevelLoopIndex", INT32_MIN);
  EXPECT_EQ(Prefs::GetIntInRange("CurrentLevelLoopIndex", 0, 10, 0), 0);
  EXPECT_EQ(store->GetInt("CurrentLevelLoopIndex", -1), 0);
  EXPECT_EQ(Prefs::GetIntInRange("Missing", 1, 10, 5), 5);
  EXPECT_FALSE(store->HasKey("Missing")) << "a key never written stays unwritten";
  EXPECT_EQ(store->List().size(), 4u);
  Prefs::Install(nullptr);
}

}  // namespace
}  // namespace rs
