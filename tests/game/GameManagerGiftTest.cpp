/*
 * Drives the gift chest through its workflow: a win fills it, a video can boost it, and a full
 * chest offers a skin for another video. The tests store the progress before booting, enter the
 * fill by setting state 1, press buttons by their action names, and then compare the state, the
 * stored preferences and the visible interface. The progress and the chosen skin live in the
 * preferences, so they carry over from one win to the next within a test. The remaining tests
 * cover wins that pass without a gift, the timing of the decline captions, and interruptions.
 */
#include "support/RewardedVideoFixture.h"

#include "game/GameUi.h"
#include "game/PreferenceKeys.h"
#include "meta/SkinController.h"
#include "meta/SkinSelectButtonController.h"
#include "platform/sdk/AdsMode.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace rs::test {
namespace {

constexpr const char* kMainScene = "scenes/main.json";

class GiftTest : public RewardedVideoFixture {
 protected:
  // The progress has to be stored before the boot, so that the game starts with it as if left by
  // an earlier session.
  void BootGift(int storedProgress, AdsMode mode = AdsMode::Normal) {
    Prefs().SetInt(prefkeys::kCurrentGiftProgress, storedProgress);
    BootWithAds(mode, kMainScene);
  }
  // An unset reference counts as not shown, and so does an object that is active itself but has an
  // inactive parent.
  static bool Shown(const RefBase& ref) {
    const SceneObject* object = gameui::ObjectOf(ref);
    return object != nullptr && object->ActiveInHierarchy();
  }
  // As the tests use them: 0 is closed, 1 enters the fill, 2 offers the boost, 4 follows a boost
  // that leaves the chest short of full, 5 offers the gift of a full chest, 6 is the gift given
  // and 7 the gift lost. State 3 is waited out as not yet settled.
  int State() { return Game().GiftWorkflowState(); }
  std::string Percent() { return Game().giftPercentText->Text(); }
  // A missing key reads as -1, which no test expects, so it cannot be mistaken for a stored 0.
  int StoredProgress() { return Prefs().GetInt(prefkeys::kCurrentGiftProgress, -1); }
  // Reads 0 both when no skin has been stored and after the workflow has cleared it.
  int GiftSkin() { return Prefs().GetInt(prefkeys::kCurrentGiftProgressSkinID, 0); }
  /// Enters the filling of a won level and runs until the fill has settled.
  void WinAndFill() {
    Game().SetGiftWorfkflowState(1);
    // Any state but 1 and 3 ends the wait, so this also returns when a win passes straight to 0.
    // The result of RunUntil is not looked at; a fill stuck for the full 5 seconds shows up in the
    // caller's check of State().
    RunUntil([this] { return State() != 1 && State() != 3; }, 5.0);
  }
  /// Presses an offer button, lets the video answer and the answer's fill settle.
  void WatchVideo(const char* action) {
    PressButton(action);
    // A failed ASSERT leaves only this helper: the calling test is marked as failed but runs on.
    ASSERT_GE(RunUntilAnswered(), 0.0);
    RunUntil([this] { return State() != 3; }, 5.0);
  }
  // Returns null when no button carries this skin, which the tests use to tell whether a stored
  // skin id is a real one.
  SkinSelectButtonController* ButtonOf(int skinIndex) {
    for (const Ref<SkinSelectButtonController>& b : Game().skinSelectButtons) {
      if (b && b->skinIndex == skinIndex) return b.Get();
    }
    return nullptr;
  }
  // The index is not checked, so pass only a skin id known to lie within `skins`.
  const Sprite* ChestPicture(int skinIndex) {
    return Game().skins[static_cast<size_t>(skinIndex)]->progressImage.get();
  }
};

TEST_F(GiftTest, AWinFillsTheChestForARandomSkinAndOffersTheBoost) {
  BootGift(20);
  WinAndFill();
  ASSERT_EQ(State(), 2);
  // A win adds 10, so 20 becomes 30, which the panel shows as 30% and as a fill amount of 0.3.
  EXPECT_EQ(StoredProgress(), 30);
  EXPECT_EQ(Percent(), "30%");
  EXPECT_FLOAT_EQ(Game().giftTreasureChestColorFill->fillAmount, 0.3f);
  EXPECT_TRUE(Shown(Game().giftPanel));
  EXPECT_TRUE(Shown(Game().giftBoostButton));
  EXPECT_TRUE(Shown(Game().giftSkipBoostButton));
  EXPECT_FALSE(Shown(Game().giftGetTheGiftButton));
  EXPECT_EQ(Game().giftSkipBoostButtonText->Text(), "NO THANKS");
  const int gift = GiftSkin();
  ASSERT_NE(gift, 0);
  ASSERT_NE(ButtonOf(gift), nullptr);
  EXPECT_TRUE(ButtonOf(gift)->isAvailableForRandomSelection) << "the chest is tied to a skin won only by chance";
  // Needed before the two comparisons below, which would also hold if every picture were null.
  EXPECT_NE(ChestPicture(gift), nullptr);
  EXPECT_EQ(Game().giftTreasureChestColorFill->GetSprite(), ChestPicture(gift));
  EXPECT_EQ(Game().giftTreasureChestBlackWhite->GetSprite(), ChestPicture(gift));

  // Read after the win but before the decline, so the later comparison shows that leaving the
  // panel does not advance the level.
  const int level = Game().currentUserFacingLevelIndex;
  PressButton("GameManager.OnGiftSkipBoostButtonHit");
  EXPECT_EQ(State(), 0);
  EXPECT_FALSE(Shown(Game().giftPanel));
  EXPECT_EQ(Game().currentUserFacingLevelIndex, level) << "the won level was stored before the gift";
  EXPECT_EQ(GiftSkin(), gift) << "the next chest fills for the same skin";
}

struct FillCase {
  const char* what;
  int stored;          // "CurrentGiftProgress" before the win
  int expectedState;   // after the win's fill
  int expectedStored;  // "CurrentGiftProgress" after it
  const char* expectedPercent;
};

class GiftFillTest : public GiftTest, public testing::WithParamInterface<FillCase> {};

TEST_P(GiftFillTest, AWinAddsItsShareCappedAtAFullChest) {
  const FillCase c = GetParam();
  BootGift(c.stored);
  WinAndFill();
  EXPECT_EQ(State(), c.expectedState);
  EXPECT_EQ(StoredProgress(), c.expectedStored);
  EXPECT_EQ(Percent(), c.expectedPercent);
}

// From 90 a win reaches 100 exactly, and from 95 it is capped there; both show 100% and reach
// state 5 but store 0. Stored values of 100, 250 and -30 are all treated as an empty chest, so the
// win leaves 10.
INSTANTIATE_TEST_SUITE_P(Fills, GiftFillTest,
                         testing::Values(FillCase{"empty", 0, 2, 10, "10%"},
                                         FillCase{"one win short", 80, 2, 90, "90%"},
                                         FillCase{"exactly full", 90, 5, 0, "100%"},
                                         FillCase{"over full is capped", 95, 5, 0, "100%"},
                                         FillCase{"a full chest is never stored", 100, 2, 10, "10%"},
                                         FillCase{"damaged store", 250, 2, 10, "10%"},
                                         FillCase{"negative", -30, 2, 10, "10%"}),
                         [](const testing::TestParamInfo<FillCase>& info) {
                           // GoogleTest does not allow spaces in test names, so they become
                           // underscores.
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

struct BoostCase {
  int stored;
  int expectedState;
  int expectedStored;
};

class GiftBoostTest : public GiftTest, public testing::WithParamInterface<BoostCase> {};

// From 20: 30 after the win, 50 after the boost, then the continue button. From 80: 90 after the
// win, capped at 100 by the boost, and the gift is offered.
TEST_P(GiftBoostTest, ARewardedBoostAddsItsShareCappedAtAFullChest) {
  const BoostCase c = GetParam();
  Ads().SetViewer(AdViewer::Accept);
  BootGift(c.stored);
  WinAndFill();
  ASSERT_EQ(State(), 2);
  WatchVideo("GameManager.OnGiftBoostButtonHit");
  EXPECT_EQ(State(), c.expectedState);
  // Reaching the cap stores 0 rather than 100, just as when a win alone fills the chest.
  EXPECT_EQ(StoredProgress(), c.expectedStored);
  // The two buttons exclude each other: state 4 shows only the continue button and state 5 only
  // the one that gets the gift.
  EXPECT_EQ(Shown(Game().giftGiftCompleteContinueButton), c.expectedState == 4);
  EXPECT_EQ(Shown(Game().giftGetTheGiftButton), c.expectedState == 5);
}

INSTANTIATE_TEST_SUITE_P(Fills, GiftBoostTest, testing::Values(BoostCase{20, 4, 50}, BoostCase{80, 5, 0}));

TEST_F(GiftTest, ABoostVideoThatPaysNothingOffersTheBoostAgain) {
  Ads().SetViewer(AdViewer::Decline);
  BootGift(20);
  WinAndFill();
  WatchVideo("GameManager.OnGiftBoostButtonHit");
  EXPECT_EQ(State(), 2);
  // The win's share is kept, 20 plus 10, and the unpaid video adds nothing to it.
  EXPECT_EQ(StoredProgress(), 30);
  EXPECT_TRUE(Shown(Game().giftBoostButton));
  EXPECT_TRUE(Shown(Game().giftSkipBoostButton));
}

TEST_F(GiftTest, AFullChestGivesTheSkinForAVideoAndSelectsIt) {
  Ads().SetViewer(AdViewer::Accept);
  // The win takes 90 to 100, so the full-chest offer appears at once and no boost is needed.
  BootGift(90);
  WinAndFill();
  ASSERT_EQ(State(), 5);
  EXPECT_TRUE(Shown(Game().giftGetTheGiftButton));
  EXPECT_FALSE(Shown(Game().giftBoostButton));
  EXPECT_EQ(Game().giftSkipTheGiftButtonText->Text(), "LOSE GIFT");
  // Read before the video, because giving the gift resets the stored skin id to 0.
  const int gift = GiftSkin();
  WatchVideo("GameManager.OnGiftGetTheGiftButtonHit");
  EXPECT_EQ(State(), 6);
  EXPECT_EQ(Percent(), "Unlocked!");
  EXPECT_EQ(Prefs().GetInt(prefkeys::SkinAcquired(gift), 0), 1);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentSkinID, -1), gift);
  EXPECT_EQ(Game().selectedSkinID, gift);
  EXPECT_EQ(GiftSkin(), 0);
  EXPECT_TRUE(Shown(Game().giftRewardBackground));
  // Rules out two missing sprites, which would compare equal on the next line.
  EXPECT_NE(Game().giftRewardSkinImage->GetSprite(), nullptr);
  EXPECT_EQ(Game().giftRewardSkinImage->GetSprite(), ButtonOf(gift)->skinIcon->GetSprite());
  EXPECT_TRUE(Shown(Game().giftGiftCompleteContinueButton));
  PressButton("GameManager.OnGiftGivenContinueButtonHit");
  EXPECT_EQ(State(), 0);
  EXPECT_FALSE(Shown(Game().giftPanel));
}

TEST_F(GiftTest, AGiftSkinOwnedMeanwhileKeepsTheChestAndIsGivenAgain) {
  Ads().SetViewer(AdViewer::Accept);
  // Two wins are needed here: the first takes 80 to 90 and picks the skin, and the second fills
  // the chest after that skin has been acquired by other means.
  BootGift(80);
  WinAndFill();
  const int gift = GiftSkin();
  ASSERT_NE(gift, 0);
  ButtonOf(gift)->AquireThisSkin();  // as the random purchase would
  PressButton("GameManager.OnGiftSkipBoostButtonHit");
  WinAndFill();
  ASSERT_EQ(State(), 5);
  // Owning the skin does not trigger a new draw: the chest keeps its skin and picture, and the
  // video still selects it.
  EXPECT_EQ(GiftSkin(), gift);
  EXPECT_EQ(Game().giftTreasureChestColorFill->GetSprite(), ChestPicture(gift));
  WatchVideo("GameManager.OnGiftGetTheGiftButtonHit");
  EXPECT_EQ(State(), 6);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentSkinID, -1), gift);
}

TEST_F(GiftTest, ADeclinedGiftVideoLosesTheGift) {
  Ads().SetViewer(AdViewer::Decline);
  BootGift(90);
  WinAndFill();
  ASSERT_EQ(State(), 5);
  // Must be read before the video, since losing the gift this way clears the stored id.
  const int gift = GiftSkin();
  WatchVideo("GameManager.OnGiftGetTheGiftButtonHit");
  EXPECT_EQ(State(), 7);
  EXPECT_EQ(Percent(), "Lost");
  EXPECT_EQ(Prefs().GetInt(prefkeys::SkinAcquired(gift), 0), 0);
  EXPECT_EQ(GiftSkin(), 0);
  EXPECT_FALSE(Shown(Game().giftRewardBackground));
  EXPECT_TRUE(Shown(Game().giftGiftCompleteContinueButton));
}

TEST_F(GiftTest, LosingTheGiftByTheButtonKeepsItsSkinForTheNextChest) {
  BootGift(90);
  WinAndFill();
  ASSERT_EQ(State(), 5);
  const int gift = GiftSkin();
  PressButton("GameManager.OnGiftSkipGiftButtonHit");
  EXPECT_EQ(State(), 0);
  // Unlike a declined video, which resets the id to 0, the button leaves the chosen skin in place.
  EXPECT_EQ(GiftSkin(), gift);
  WinAndFill();
  EXPECT_EQ(GiftSkin(), gift);
  // The full chest had stored 0, so this second win starts from empty and leaves 10.
  EXPECT_EQ(StoredProgress(), 10);
}

TEST_F(GiftTest, AGiftSkinOutsideTheCatalogueIsDrawnAgain) {
  // An id with no skin behind it, stored before the boot; the fill has to replace it, or ButtonOf
  // below finds no button.
  Prefs().SetInt(prefkeys::kCurrentGiftProgressSkinID, 400);
  BootGift(20);
  WinAndFill();
  ASSERT_EQ(State(), 2);
  const int gift = GiftSkin();
  ASSERT_NE(ButtonOf(gift), nullptr);
  EXPECT_TRUE(ButtonOf(gift)->isAvailableForRandomSelection);
}

struct PassCase {
  const char* what;
  AdsMode mode;
  bool ownEverySkin;
};

class GiftPassTest : public GiftTest, public testing::WithParamInterface<PassCase> {};

// Without a video to offer, or with no chance-only skin left, a win passes without progress.
TEST_P(GiftPassTest, AWinPassesWithoutProgressOrPanel) {
  const PassCase c = GetParam();
  BootGift(20, c.mode);
  if (c.ownEverySkin) {
    for (const Ref<SkinSelectButtonController>& b : Game().skinSelectButtons) b->AquireThisSkin();
    // The skins were acquired directly on their buttons, so the interface is refreshed before the
    // win is played.
    Game().RefreshSkinsUI(true);
  }
  const Object* level = Game().currentLevel.GetObject();
  WinAndFill();
  EXPECT_EQ(State(), 0);
  EXPECT_FALSE(Shown(Game().giftPanel));
  // Still the value from before the win: the usual 10 is not added when no gift can be offered.
  EXPECT_EQ(StoredProgress(), 20);
  EXPECT_NE(Game().currentLevel.GetObject(), level) << "the next level follows at once";
}

INSTANTIATE_TEST_SUITE_P(Passes, GiftPassTest,
                         testing::Values(PassCase{"no video", AdsMode::NoFill, false},
                                         PassCase{"every skin owned", AdsMode::Normal, true}));

// From 20 the win stops at the boost offer, and from 90 it goes straight to the gift offer, so the
// two cases reach the two different decline captions.
struct CaptionCase {
  int stored;
  int state;
  bool boostCaption;  // the boost decline's caption, else the gift decline's
};

class GiftCaptionTest : public GiftTest, public testing::WithParamInterface<CaptionCase> {};

TEST_P(GiftCaptionTest, TheDeclineCaptionFadesInOnRealTime) {
  const CaptionCase c = GetParam();
  BootGift(c.stored);
  WinAndFill();
  ASSERT_EQ(State(), c.state);
  // With game time frozen, the caption can only fade in if its delay and fade run on real time.
  Time::SetTimeScale(0.0f);
  const TextLabel* caption = c.boostCaption ? gameui::CaptionOf(Game().giftSkipBoostButton)
                                            : Game().giftSkipTheGiftButtonText.Get();
  ASSERT_NE(caption, nullptr);
  // At 60 frames a second, 115 frames are about 1.9 s and the 70 that follow bring the total to
  // about 3.1 s. The caption must therefore still be invisible shortly before 2 s and fully opaque
  // soon after 3 s.
  Frames(115);  // just under 2 s
  EXPECT_LT(caption->Color().a, 0.01f);
  Frames(70);  // past 3 s
  EXPECT_FLOAT_EQ(caption->Color().a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Declines, GiftCaptionTest,
                         testing::Values(CaptionCase{20, 2, true}, CaptionCase{90, 5, false}));

// A boost video that pays nothing can answer within the caption's delay; the offer shown again
// starts its caption's fade afresh.
TEST_F(GiftTest, TheBoostOfferedAgainFadesItsCaptionInAfresh) {
  BootGift(20);
  WinAndFill();
  ASSERT_EQ(State(), 2);
  const TextLabel* caption = gameui::CaptionOf(Game().giftSkipBoostButton);
  ASSERT_NE(caption, nullptr);
  // Waits 1.5 s, which is still inside the delay, so the first fade has not begun when the offer
  // is repeated.
  Frames(90);
  // Sets the offer state directly, in place of a video that answers without a reward.
  Game().SetGiftWorfkflowState(2);
  Frames(110);  // 3.3 s after the first offer, 1.8 s after the second
  // A fade still counting from the first offer would be complete by now, so an invisible caption
  // proves the restart.
  EXPECT_LT(caption->Color().a, 0.01f);
  Frames(70);
  EXPECT_FLOAT_EQ(caption->Color().a, 1.0f);
}

TEST_F(GiftTest, ALevelLoadDuringTheFillClosesThePanelForGood) {
  BootGift(20);
  Game().SetGiftWorfkflowState(1);
  Frames(10);  // the fill still waits for its delay
  Game().OnReplayLevelButtonHit();
  // Three seconds leave time for a fill that survived the load to finish; it would store 30 and
  // show the panel again.
  Frames(180);
  EXPECT_EQ(State(), 0);
  EXPECT_FALSE(Shown(Game().giftPanel));
  EXPECT_EQ(StoredProgress(), 20);
}

TEST_F(GiftTest, TwoWaysOutInOneFrameMoveOnOnce) {
  BootGift(20);
  WinAndFill();
  ASSERT_EQ(State(), 2);
  // With a bonus level on offer, leaving the gift opens that panel instead of loading the next
  // level, so a second move onward would show as a changed currentLevel.
  Prefs().SetInt(prefkeys::kOfferBonusLevel, 1);
  const Object* level = Game().currentLevel.GetObject();
  PressButton("GameManager.OnGiftSkipBoostButtonHit");
  // The first press has already left the workflow, so this one must find nothing left to leave.
  PressButton("GameManager.OnGiftGivenContinueButtonHit");
  EXPECT_TRUE(Shown(Game().bonusLevelOfferPanel));
  EXPECT_EQ(Game().currentLevel.GetObject(), level) << "no level is loaded behind the bonus offer";
}

}  // namespace
}  // namespace rs::test
