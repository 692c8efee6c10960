// What the game makes of a store that fails, is killed part-way or holds hostile values.

#include "support/GameFixture.h"

#include "game/LegacyLevelScores.h"
#include "game/PreferenceKeys.h"
#include "platform/ui/TextLabel.h"

#include <climits>

namespace rs::test {
namespace {

// ---- the level wrap is one transaction (two normal levels in the test scene) ----

class WrapUnderFaultTest : public GameFixture, public ::testing::WithParamInterface<int> {};

// Whichever write of the start-up fails, the wrap leaves (past the end, loop 3) or (0, loop 4):
// never level index 0 with the old loop, which would send the player back a whole loop.
TEST_P(WrapUnderFaultTest, FailedWriteNeverTearsTheLevelFromItsLoop) {
  Prefs().SetInt(prefkeys::kCurrentLevelIndex, 2);
  Prefs().SetInt(prefkeys::kCurrentLevelLoopIndex, 3);
  int statement = 0;
  const int failAt = GetParam();
  Prefs().SetFaultHook([&] { return statement++ != failAt; });
  Boot();
  Prefs().SetFaultHook(nullptr);
  const int index = Prefs().GetInt(prefkeys::kCurrentLevelIndex, -1);
  const int loop = Prefs().GetInt(prefkeys::kCurrentLevelLoopIndex, -1);
  EXPECT_TRUE((index == 2 && loop == 3) || (index == 0 && loop == 4)) << "index " << index << ", loop " << loop;
}

INSTANTIATE_TEST_SUITE_P(EveryStartUpWrite, WrapUnderFaultTest, ::testing::Range(0, 10));

// ---- a ball's points and their coins are one transaction ----

class PayoutUnderFaultTest : public GameFixture, public ::testing::WithParamInterface<int> {};

// The payout is the score, the wallet and COMMIT: whichever fails, both stay or both move.
TEST_P(PayoutUnderFaultTest, FailedWriteNeverKeepsThePointsWithoutTheCoins) {
  Prefs().SetInt(prefkeys::kCurrentScore, 10);
  Prefs().SetInt(prefkeys::kEarnedCoins, 5);
  Boot();
  int statement = 0;
  const int failAt = GetParam();
  Prefs().SetFaultHook([&] { return statement++ != failAt; });
  Game().ShowBallPointsCollectionUI(0);
  Prefs().SetFaultHook(nullptr);
  const int points = Prefs().GetInt(prefkeys::kCurrentScore, -1) - 10;
  const int coins = Prefs().GetInt(prefkeys::kEarnedCoins, -1) - 5;
  EXPECT_EQ(points, coins);
  if (failAt >= 3) {
    EXPECT_GT(points, 0);
  } else {
    EXPECT_EQ(points, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStatement, PayoutUnderFaultTest, ::testing::Range(0, 4));

// ---- hostile stored values ----

struct HostileCase {
  const char* name;
  std::vector<std::pair<std::string_view, int>> stored;
  const char* caption;   // the level caption after the load
  int loop, coins, score;  // what the store holds after the load
};

class HostileValueTest : public GameFixture, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileValueTest, IsReadAsItsDefaultAndKeepsTheOtherKeys) {
  const HostileCase& c = GetParam();
  Prefs().SetInt(prefkeys::kCurrentSkinID, 3);
  for (const auto& [key, value] : c.stored) Prefs().SetInt(key, value);
  Boot();
  EXPECT_EQ(Game().levelText->Text(), c.caption);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentLevelLoopIndex, 0), c.loop);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kEarnedCoins, 0), c.coins);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentScore, 0), c.score);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentSkinID, -1), 3) << "a key in range is never touched";
  EXPECT_GE(Game().currentUserFacingLevel, 1);
  EXPECT_GE(Game().nextRandomUnlockAmount, Game().StartingRandomPurchaseAmount);
}

INSTANTIATE_TEST_SUITE_P(
    Store, HostileValueTest,
    ::testing::Values(
        HostileCase{"LoopAtIntMax", {{prefkeys::kCurrentLevelLoopIndex, INT_MAX}}, "LEVEL 1", 0, 0, 0},
        HostileCase{"LoopAtIntMin", {{prefkeys::kCurrentLevelLoopIndex, INT_MIN}, {prefkeys::kCurrentLevelIndex, 1}},
                    "LEVEL 2", 0, 0, 0},
        HostileCase{"LoopAtIntMaxAtTheWrap",
                    {{prefkeys::kCurrentLevelLoopIndex, INT_MAX}, {prefkeys::kCurrentLevelIndex, 2}}, "LEVEL 3", 1, 0, 0},
        HostileCase{"NegativeWalletAndScore", {{prefkeys::kEarnedCoins, -8}, {prefkeys::kCurrentScore, INT_MIN}},
                    "LEVEL 1", 0, 0, 0},
        HostileCase{"PurchaseCountAtIntMax", {{prefkeys::kRandomPurchaseCount, INT_MAX}, {prefkeys::kEarnedCoins, 9}},
                    "LEVEL 1", 0, 9, 0},
        // The largest count in range: the price saturates instead of wrapping below the start price.
        HostileCase{"PurchaseCountAtItsLimit", {{prefkeys::kRandomPurchaseCount, prefkeys::kMaxRandomPurchaseCount}},
                    "LEVEL 1", 0, 0, 0},
        // Old per-level scores near the top sum to the top, not below zero.
        HostileCase{"LegacyScoresAtIntMax",
                    {{prefkeys::kLevel0Score, INT_MAX}, {"Level1Score", INT_MAX}, {prefkeys::kCurrentLevelLoopIndex, 1}},
                    "LEVEL 3", 1, 0, INT_MAX}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

using StoredValuesTest = GameFixture;

TEST_F(StoredValuesTest, WalletAndScoreAtTheTopStayThereAfterAWin) {
  Prefs().SetInt(prefkeys::kEarnedCoins, INT_MAX);
  Prefs().SetInt(prefkeys::kCurrentScore, INT_MAX - 1);
  Boot();
  Game().OnCoinHit(5);
  EXPECT_EQ(Game().coinText->Text(), std::to_string(INT_MAX));
  Game().SaveScore();
  Game().AddToScore(3);
  Game().AddCoinWinnings(7);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kEarnedCoins), INT_MAX);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentScore), INT_MAX);
}

TEST_F(StoredValuesTest, CycleIndicesAtIntMaxStartTheirCycleOver) {
  Prefs().SetInt(prefkeys::kCurrentGradientLightingSchemeIndex, INT_MAX);
  Prefs().SetInt(prefkeys::kCurrentTrackColorSchemeIndex, INT_MAX);
  Prefs().SetInt(prefkeys::kBonusLevelIndex, INT_MAX);
  Prefs().SetInt(prefkeys::kCurrentLevelLoopIndex, 4);  // user-facing 8: both cycles step
  Boot();
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentGradientLightingSchemeIndex, -1), 0);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentTrackColorSchemeIndex, -1), 0);
  Game().OnSkipBonusLevelButtonPressed();
  EXPECT_EQ(Prefs().GetInt(prefkeys::kBonusLevelIndex, -1), 0);
}

// A loop index of a million makes a user-facing index of two million: only the score keys the
// store holds are read, whatever the index.
TEST(LegacyLevelScoresTest, SumsOnlyTheStoredScoresBelowTheLevel) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("Level0Score", 5);
  store->SetInt("Level7Score", 4);
  store->SetInt("Level1999999Score", 2);
  store->SetInt("Level2000000Score", 1000);  // the level being played: not yet scored
  store->SetInt("Level3Score", -50);         // negative: counted as nothing
  store->SetInt("Level07Score", 1000);       // not a key any version wrote
  store->SetInt("LevelScore", 1000);
  store->SetInt("Level-1Score", 1000);
  EXPECT_EQ(SumLegacyLevelScores(*store, 2'000'000), 11);
  EXPECT_EQ(SumLegacyLevelScores(*store, 1), 5);
  EXPECT_EQ(SumLegacyLevelScores(*store, 0), 0);
}

}  // namespace
}  // namespace rs::test
