/*
 * Checks how points and coins are kept: old per-level scores folded into one cumulative score, run
 * coins held apart from the stored wallet until they are saved, awards, and the floating texts and
 * coin rotations that go with them. Tests seed the preferences before the boot, because the first
 * load reads them, then call the game's methods directly. They compare the game's fields, the
 * stored values and the labels, which have to agree after each change. Reading with a default of
 * -1 tells a key never written from one that holds 0.
 */
#include "support/GameFixture.h"

#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <fmt/format.h>

namespace rs::test {
namespace {

using ScoreTest = GameFixture;

// With two levels, loop 1 and level index 0 give user-facing index 1 x 2 + 0 = 2, so the scores of
// levels 0 and 1 count: 5 + 7 = 12. The 100 stored for level 2 stays out.
TEST_F(ScoreTest, OldPerLevelScoresAreFoldedInOnce) {
  Prefs().SetInt(prefkeys::kLevel0Score, 5);
  Prefs().SetInt(prefkeys::LevelScore(1), 7);
  Prefs().SetInt(prefkeys::LevelScore(2), 100);  // beyond the player's progress: not summed
  Prefs().SetInt(prefkeys::kCurrentLevelLoopIndex, 1);  // user-facing index 2
  Boot();
  EXPECT_EQ(Game().scoreText->Text(), "12");
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentScore, -1), 12);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kLevel0Score, -1), 0);

  // Later reads take the cumulative score only.
  Game().AddToScore(0);
  // Level 1 keeps its 7 after the fold, so folding a second time would change the score.
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentScore, -1), 12);
  EXPECT_EQ(Prefs().GetInt(prefkeys::LevelScore(1), -1), 7);
}

// The first load after an update may be a bonus level (a video was rewarded before the update)
// or the test level: neither knows how far the player has come.
class FirstLoadMigrationTest : public GameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstLoadMigrationTest, OldScoresWaitForTheFirstNormalLoad) {
  const bool testMode = GetParam();
  Prefs().SetInt(prefkeys::kLevel0Score, 5);
  Prefs().SetInt(prefkeys::LevelScore(1), 7);
  Prefs().SetInt(prefkeys::kCurrentLevelLoopIndex, 1);  // user-facing index 2
  Prefs().SetInt(prefkeys::kCurrentScore, 3);
  Prefs().SetInt(prefkeys::kPlayBonusLevel, testMode ? 0 : 1);
  // Loads the scene without running a frame, because test mode and its level have to be in place
  // before the first frame starts the game.
  ASSERT_TRUE(Load());
  if (testMode) {
    Game().enableTestMode = true;
    Game().currentLevel = GetScene().Instantiate(*EveryLevel().front())->GetComponent<LevelController>();
  }
  Frames(1);
  ASSERT_TRUE(Game().currentLevel);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kLevel0Score, -1), 5) << "the old scores are still to be folded in";
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentScore, -1), 3);
  EXPECT_EQ(Game().scoreText->Text(), "3");

  Game().enableTestMode = false;
  // A normal load: replay steps back from index 0 to the last of the two levels, same loop.
  Game().OnReplayLevelButtonHit();
  Frames(1);
  // Loop 1 with two levels and level index 1 gives 1 x 2 + 1 = 3.
  EXPECT_EQ(Game().currentUserFacingLevelIndex, 3);
  // The folded sum replaces the 3 stored before and is not added to it, which would give 15. Level
  // 2 now lies within the progress too but has no score stored: 5 + 7 + 0 = 12.
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentScore, -1), 12);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kLevel0Score, -1), 0);
  EXPECT_EQ(Game().scoreText->Text(), "12");
}

INSTANTIATE_TEST_SUITE_P(BonusOrTestLevel, FirstLoadMigrationTest, ::testing::Bool());

// At user-facing index 0 no level lies behind the player, so the 40 is not carried over, yet the
// old key is still cleared.
TEST_F(ScoreTest, MigrationAtTheFirstLevelSumsNothing) {
  Prefs().SetInt(prefkeys::kLevel0Score, 40);
  Boot();
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentScore, -1), 0);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kLevel0Score, -1), 0);
}

TEST_F(ScoreTest, RunCoinsShowOnTopOfTheWalletAndReachItOnlyWhenSaved) {
  Prefs().SetInt(prefkeys::kEarnedCoins, 30);
  Boot();
  EXPECT_EQ(Game().coinText->Text(), "30");
  Game().OnCoinHit(1);
  Game().OnCoinHit(3);
  EXPECT_EQ(Game().coinText->Text(), "34");
  EXPECT_EQ(Prefs().GetInt(prefkeys::kEarnedCoins, -1), 30) << "the wallet does not change during a run";

  // Saving books the run's 1 + 3 = 4 coins twice: the wallet goes from 30 to 34 and the score from
  // 0 to 4.
  Game().SaveScore();
  EXPECT_EQ(Game().EarnedCoins, 34);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kEarnedCoins, -1), 34);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentScore, -1), 4);

  // The end collection then pays each step into tally, score and wallet, and the label follows.
  Game().ShowBallPointsCollectionUI(0);
  EXPECT_EQ(Game().coinText->Text(), std::to_string(Game().EarnedCoins));
  EXPECT_EQ(Prefs().GetInt(prefkeys::kEarnedCoins, -1), Game().EarnedCoins);
}

TEST_F(ScoreTest, CollectionStepsPayCountPlusOneTimesTheMultiplier) {
  Boot();
  int expected = 0;
  for (int count : {0, 1, 2}) {
    SCOPED_TRACE(count);
    const int before = Game().LevelCoinCount();
    Game().ShowBallPointsCollectionUI(count);
    // The multiplier is 5, so the steps pay 5, 10 and 15, and the running total reads 5, 15 and
    // 30.
    expected += (count + 1) * 5;
    EXPECT_EQ(Game().LevelCoinCount() - before, (count + 1) * 5);
    EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentScore, -1), expected);
    EXPECT_EQ(Prefs().GetInt(prefkeys::kEarnedCoins, -1), expected);
    EXPECT_EQ(Game().scoreText->Text(), std::to_string(expected));
  }
}

TEST_F(ScoreTest, WinningsAddToTheStoredWallet) {
  Prefs().SetInt(prefkeys::kEarnedCoins, 500);
  Boot();
  // A purchase made since the load lowered the stored wallet; the award must not undo it.
  Prefs().SetInt(prefkeys::kEarnedCoins, 200);
  // The award has to start from the stored 200 and not from the 500 the game read at boot: 200 +
  // 10 = 210, where the old copy would give 510 and hand the spent coins back.
  Game().AddCoinWinnings(10);
  EXPECT_EQ(Game().EarnedCoins, 210);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kEarnedCoins, -1), 210);
  EXPECT_EQ(Game().coinText->Text(), "210");
}

TEST_F(ScoreTest, FloatingTextGrowsRisesFadesAndHides) {
  Boot();
  Game().ShowBonusPointsText("+1");
  TextLabel* text = nullptr;
  for (const Ref<TextLabel>& t : Game().BonusPointsTexts()) {
    // The pool does not say which entry was used, so the active one is looked up; empty references
    // are passed over.
    if (t && t->Owner().ActiveSelf()) text = t.Get();
  }
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "+1");
  EXPECT_EQ(text->Owner().LocalScale(), Vec3{0.0f});
  auto* rect = text->GetComponent<RectTransform>();
  const float startY = rect->AnchoredPosition().y;

  Frames(90);  // 1.5 s: grown, halfway up, partly faded
  EXPECT_NEAR(text->Owner().LocalScale().x, 1.0f, 0.05f);
  EXPECT_GT(rect->AnchoredPosition().y, startY + 100.0f);
  EXPECT_LT(text->Color().a, 0.9f);
  EXPECT_GT(text->Color().a, 0.1f);

  Frames(120);  // past 3.15 s
  EXPECT_FALSE(text->Owner().ActiveSelf());
  // The text stays where its rise ended, 500 units above the start, even though it is hidden by
  // then.
  EXPECT_NEAR(rect->AnchoredPosition().y, startY + 500.0f, 1e-3f);
}

TEST_F(ScoreTest, FloatingTextPoolIsARingThatRestartsTheOldest) {
  Boot();
  const auto& pool = Game().BonusPointsTexts();
  // Thirty calls bring the ring round to its beginning, so the next text takes entry 0 again.
  // After one second of a life of about three the earlier text there is still running and has to
  // be cut short.
  for (int i = 0; i < 30; ++i) Game().ShowBonusPointsText(fmt::format("+{}", i));
  Frames(60);
  Game().ShowBonusPointsText("+99");
  TextLabel& first = *pool[0];
  EXPECT_EQ(first.Text(), "+99");
  EXPECT_EQ(first.Owner().LocalScale(), Vec3{0.0f}) << "restarted from the beginning";
  EXPECT_EQ(first.Color().a, 1.0f) << "its colour is reset from the template";
}

TEST_F(ScoreTest, CoinRotationsStepAboutTheSourceForwardAxis) {
  Boot();
  Quat last{1, 0, 0, 0};
  for (int i = 0; i < 5; ++i) last = Game().GetNextCoinRotation();
  // The fifth call gives 50 degrees, which fits steps of 10 with the first call already turned by
  // 10.
  EXPECT_NEAR(math::ToEuler(last).z, 50.0f, 1e-3f);
}

}  // namespace
}  // namespace rs::test
