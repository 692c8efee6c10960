/*
 * Checks the static front through which game code reads and writes preferences. Install points it
 * at a store owned by the test, and Install with null switches to a fallback store; calls, batches
 * and ranged reads are then compared with what that store holds. The pointer is global and the
 * stores are local to each test, so every test ends by installing null.
 */
#include "platform/store/Prefs.h"

#include "platform/core/AllocationCounter.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // Only the write reaches the observer; the reads and the HasKey call leave no trace in the
  // journal.
  EXPECT_EQ(journal, (std::vector<std::pair<std::string, int>>{{"EarnedCoins", 40}}));

  // The fallback is a fresh store: nothing leaks into or out of the one that was installed.
  Prefs::Install(nullptr);
  EXPECT_FALSE(Prefs::HasKey("EarnedCoins"));
  Prefs::SetInt("CurrentSkinID", 2);
  EXPECT_FALSE(store->HasKey("CurrentSkinID"));
  // Both calls return the same store, so a fallback value set by one call can be read by the next.
  EXPECT_EQ(&Prefs::Current(), &Prefs::Current());
  Prefs::Install(nullptr);
}

TEST(PrefsTest, BatchesAndRangedReadsReachTheInstalledStore) {
  auto store = PreferenceStore::OpenInMemory();
  Prefs::Install(store.get());
  EXPECT_TRUE(Prefs::SetInts({{"CurrentLevelIndex", 0}, {"CurrentLevelLoopIndex", 4}}));
  Prefs::Batch batch;
  // The second key is a temporary string that is gone once this statement ends, so the batch must
  // hold its own copy of the text until the commit.
  batch.SetInt("EarnedCoins", 7).SetInt("SkinAcquired_" + std::to_string(3), 1);
  EXPECT_FALSE(store->HasKey("EarnedCoins")) << "nothing is stored before the commit";
  EXPECT_TRUE(batch.Commit());
  EXPECT_TRUE(batch.Empty());
  EXPECT_EQ(store->List(), (std::vector<std::pair<std::string, int>>{
                               {"CurrentLevelIndex", 0}, {"CurrentLevelLoopIndex", 4}, {"EarnedCoins", 7}, {"SkinAcquired_3", 1}}));

  // In range: read as stored. Outside: the default, written back; the other keys are untouched.
  EXPECT_EQ(Prefs::GetIntInRange("CurrentLevelLoopIndex", 0, 10, 0), 4);
  store->SetInt("CurrentLevelLoopIndex", INT32_MIN);
  // The smallest int lies outside 0 to 10, so the read gives the default 0, and the store holds
  // that 0 afterwards.
  EXPECT_EQ(Prefs::GetIntInRange("CurrentLevelLoopIndex", 0, 10, 0), 0);
  EXPECT_EQ(store->GetInt("CurrentLevelLoopIndex", -1), 0);
  EXPECT_EQ(Prefs::GetIntInRange("Missing", 1, 10, 5), 5);
  EXPECT_FALSE(store->HasKey("Missing")) << "a key never written stays unwritten";
  EXPECT_EQ(store->List().size(), 4u);
  Prefs::Install(nullptr);
}

// A payout's batch allocates nothing; one past the inline room (more writes, or longer keys)
// still stores every write, in order, in one transaction.
TEST(PrefsTest, BatchesStoreEveryWriteInOrderAndSmallOnesAllocateNothing) {
  auto store = PreferenceStore::OpenInMemory();
  Prefs::Install(store.get());
  int commits = 0;
  // The hook runs once per statement and lets each one through, so the counter shows how many
  // statements a commit took.
  store->SetFaultHook([&commits] {
    ++commits;
    return true;
  });
  Prefs::Batch payout;
  const uint64_t before = AllocationCounter::Count();
  payout.SetInt("CurrentScore", 10).SetInt("EarnedCoins", 20);
  EXPECT_TRUE(payout.Commit());
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  EXPECT_EQ(store->GetInt("EarnedCoins"), 20);

  struct Case {
    const char* what;
    int writes;
    size_t keyLength;
  };
  for (const Case& c : {Case{"full", 8, 20}, Case{"one write too many", 9, 10}, Case{"keys too long", 3, 120},
                        Case{"one key longer than the room", 2, 300}}) {
    Prefs::Batch batch;
    std::vector<std::string> keys;
    for (int i = 0; i < c.writes; ++i) {
      std::string key = std::to_string(i) + "_";
      // Pads the key to the wanted length. The leading number keeps the keys distinct, since the
      // rest is the same letter.
      key.resize(c.keyLength, 'k');
      keys.push_back(key);
      batch.SetInt(key, i);
    }
    batch.SetInt(keys.front(), 99);  // given twice: the last value holds
    commits = 0;
    EXPECT_TRUE(batch.Commit()) << c.what;
    // The repeated key is a write of its own and is not merged with the first: the full case gives
    // 8 writes, 1 repeat and 1 commit, so 10 calls.
    EXPECT_EQ(commits, c.writes + 2) << c.what << ": every write and one commit";
    EXPECT_TRUE(batch.Empty()) << c.what;
    EXPECT_EQ(store->GetInt(keys.front()), 99) << c.what;
    // Starts at 1 because key 0 now holds 99.
    for (int i = 1; i < c.writes; ++i) EXPECT_EQ(store->GetInt(keys[static_cast<size_t>(i)], -1), i) << c.what;
  }

  // A failed batch stores none of its writes, the overflowing ones included.
  Prefs::Batch failing;
  for (int i = 0; i < 10; ++i) failing.SetInt("Fail" + std::to_string(i), i);
  // Every statement is refused, so the very first one already ends the batch.
  store->SetFaultHook([] { return false; });
  EXPECT_FALSE(failing.Commit());
  store->SetFaultHook({});
  EXPECT_FALSE(store->HasKey("Fail0"));
  EXPECT_FALSE(store->HasKey("Fail9"));
  Prefs::Install(nullptr);
}

}  // namespace
}  // namespace rs
