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

}  // namespace
}  // namespace rs
