/*
 * Checks the skins shop: the shipped catalogue, selecting an owned skin, skins earned by level,
 * the title cheat, the random purchase with its rising price, and the beating offer buttons.
 * Ownership, selection, wallet and purchase count live in the preferences; the game keeps copies
 * and refreshes its buttons from them, so tests compare both sides. The open panel sets the time
 * scale to 0, and the lottery, the held title and the beats therefore run on unscaled time, which
 * the tests pass with Seconds. A skin's index ties together its catalogue entry, its button and
 * its SkinAcquired_ key.
 */
#include "support/GameFixture.h"

#include "meta/SkinController.h"
#include "meta/SkinSelectButtonController.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiActions.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"

#include <string>

namespace rs::test {
namespace {

constexpr const char* kMainScene = "scenes/main.json";

class SkinsTest : public GameFixture {
 protected:
  static void Press(const char* action) {
    // An unknown action name fails here and returns before the handler is called, so a renamed
    // action shows as a failure and not as a crash.
    const UiActions::Handler* handler = UiActions::Find(action);
    ASSERT_NE(handler, nullptr) << action;
    (*handler)();
  }

  // The index is not checked against the list, so the -1 that FirstSkin gives for no match must
  // not be passed on to Button or Skin.
  SkinSelectButtonController& Button(int i) { return *Game().skinSelectButtons[static_cast<size_t>(i)]; }
  const SkinController& Skin(int i) { return *Game().skins[static_cast<size_t>(i)]; }
  SceneObject& Container() {
    return *Game().playerStack->GetComponent<PlayerStackController>()->playerModelContainer;
  }
  /// The index of the first skin for which `pick` holds; -1 for none.
  template <class Pick>
  int FirstSkin(Pick pick) {
    for (size_t i = 0; i < Game().skins.size(); ++i) {
      if (pick(*Game().skins[i])) return static_cast<int>(i);
    }
    return -1;
  }
  int Events(const char* name) { return sdks_->Analytics().Count(name); }
  // Events without a value are passed over, so the result is the last value sent, or -1 when there
  // was none.
  float LastValue(const char* name) {
    float value = -1.0f;
    for (const FakeDesignEvent& e : sdks_->Analytics().Events()) {
      if (e.name == name && e.value) value = *e.value;
    }
    return value;
  }
  /// Frames of unscaled time, whatever the time scale.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0) + 1); }
};

TEST_F(SkinsTest, TheShippedCatalogueHasTwelveSkinsEachWithAModelAndAButton) {
  Boot(kMainScene);
  ASSERT_GE(Game().skins.size(), 12u);
  // Fatal, because the loop below uses the same index for both lists.
  ASSERT_EQ(Game().skinSelectButtons.size(), Game().skins.size());
  for (size_t i = 0; i < Game().skins.size(); ++i) {
    ASSERT_TRUE(Game().skins[i]) << i;
    EXPECT_TRUE(Game().skins[i]->animatorTemplate) << i;
    // Pressing button i selects the skin its own index names, so a button in the wrong place would
    // sell or select another skin.
    EXPECT_EQ(Game().skinSelectButtons[i]->skinIndex, static_cast<int>(i));
    // The icon rendered from the skin's model by rollstack-icons, filed under the skin's name.
    ASSERT_TRUE(Game().skins[i]->skinImage) << i;
    EXPECT_EQ(Game().skins[i]->skinImage->Name(), "skins/" + Game().skins[i]->name) << i;
    if (Game().skins[i]->availableForRandomSelection) EXPECT_TRUE(Game().skins[i]->progressImage) << i;
  }
  EXPECT_EQ(Button(0).skinIcon->GetSprite(), Skin(0).skinImage.get()) << "an owned skin's button shows its icon";
  // FirstSkin gives -1 for no match, and 0 is the skin owned from the start, so at least 1 means
  // that a skin still to be won exists.
  EXPECT_GE(FirstSkin([](const SkinController& s) { return s.availableForRandomSelection; }), 1);
  EXPECT_GE(FirstSkin([](const SkinController& s) { return s.isStickman; }), 1);
  EXPECT_EQ(Button(0).buttonState, ButtonState::Selected) << "skin 0 is owned and selected from the start";
}

TEST_F(SkinsTest, ThePanelFreezesTheGameAndClosingRestoresTheTimeScale) {
  Boot(kMainScene);
  const float running = Time::TimeScale();
  Press("GameManager.OnSkinButtonPressed");
  EXPECT_TRUE(Game().UIOpen);
  EXPECT_TRUE(Game().skinsUiPanel->Owner().ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Frames(5);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Press("GameManager.OnCloseSkinButtonPressed");
  EXPECT_FALSE(Game().UIOpen);
  EXPECT_FALSE(Game().skinsUiPanel->Owner().ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), Game().defaultTimeScale);
  EXPECT_EQ(Time::TimeScale(), running);
}

TEST_F(SkinsTest, SelectingAnOwnedSkinStoresItAndPutsItsModelOnThePlayer) {
  Prefs().SetInt("SkinAcquired_3", 1);
  Boot(kMainScene);
  // Kept only to be compared with the new model's address; the object itself is gone by then and
  // must not be used.
  SceneObject* before = Container().Child(0);
  Press("GameManager.OnSkinButtonPressed");
  Button(3).OnButtonPressed();
  EXPECT_EQ(Prefs().GetInt("CurrentSkinID", 0), 3);
  EXPECT_EQ(Prefs().GetInt("SkinPrevSelected_3", 0), 1);
  EXPECT_EQ(Button(3).buttonState, ButtonState::Selected);
  EXPECT_EQ(Button(0).buttonState, ButtonState::Aquired);
  EXPECT_EQ(LastValue("SkinSelected"), 3.0f);
  // The old model needs a frame to go. Until then the container can hold both, with the new one
  // last, which is why the stickman test picks the last child.
  Frames(1);
  ASSERT_EQ(Container().ChildCount(), 1u) << "the previous model is gone";
  EXPECT_NE(Container().Child(0), before);
  // The player has to follow the new model's animator; the old one went with the old model.
  EXPECT_EQ(Game().player->anim.Get(), Container().Child(0)->GetComponent<Animator>());

  // A locked skin ignores the press.
  const int locked = FirstSkin([](const SkinController& s) { return s.availableForRandomSelection; });
  Button(locked).OnButtonPressed();
  EXPECT_EQ(Prefs().GetInt("CurrentSkinID", 0), 3);
}

TEST_F(SkinsTest, AStickmanSkinStepsThroughTheStickmanMaterialsAndStartsOver) {
  Boot(kMainScene);
  const int stickman = FirstSkin([](const SkinController& s) { return s.isStickman; });
  ASSERT_GE(stickman, 0);
  const size_t count = Game().stickmanMaterials.size();
  ASSERT_GE(count, 2u);
  Prefs().SetInt("CurrentSkinID", stickman);
  // Two full rounds show the wrap. With three materials the steps would use 0, 1, 2, 0, 1, 2 and
  // store 1, 2, 3, 1, 2, 3.
  for (size_t step = 0; step < 2 * count; ++step) {
    Game().SetActivePlayerSkin();
    SceneObject& model = *Container().Child(Container().ChildCount() - 1);
    const SkinnedMeshRenderer* body = nullptr;
    // Looks at the model's direct children only and stops at the first that has a skinned mesh.
    for (size_t c = 0; c < model.ChildCount() && body == nullptr; ++c) body = model.Child(c)->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->SharedMaterial(), Game().stickmanMaterials[step % count].value) << step;
    // What is stored is the index for the next call, one past the material just used. After the
    // last material it equals the count, and the next call starts over at 0.
    EXPECT_EQ(Prefs().GetInt("StickmanColorIndex", 0), static_cast<int>(step % count) + 1);
    Frames(1);
  }
  Prefs().SetInt("StickmanColorIndex", 99);  // out of range: starts over
  // An index beyond the list, as a shorter material list could leave behind, uses material 0 and
  // stores 1.
  Game().SetActivePlayerSkin();
  EXPECT_EQ(Prefs().GetInt("StickmanColorIndex", 0), 1);
}

TEST_F(SkinsTest, ALevelLockedSkinShowsItsRangeAndIsOwnedAtItsLevel) {
  Boot(kMainScene);
  // A requirement above level 2 keeps the two locked cases apart: with 3 they are levels 1 and 2.
  const int locked = FirstSkin([](const SkinController& s) {
    return !s.availableForRandomSelection && !s.ComingSoon && s.availableAfterLevel > 2;
  });
  ASSERT_GE(locked, 0);
  const SkinController& skin = Skin(locked);
  SkinSelectButtonController& button = Button(locked);
  struct Case {
    int level;
    int shownFrom;
  };
  const int start = skin.availableAfterLevelRangeStart;
  // The label starts at the player's level but never below the start of the range. For a range of
  // 5 to 10 and a skin earned at level 8, level 1 shows 5 / 10 and level 7 shows 7 / 10.
  for (const Case& c : {Case{1, std::max(1, start)}, Case{skin.availableAfterLevel - 1, std::max(skin.availableAfterLevel - 1, start)}}) {
    Game().currentUserFacingLevel = c.level;
    Game().RefreshSkinsUI(true);
    EXPECT_EQ(button.buttonState, ButtonState::Unaquirable) << c.level;
    EXPECT_EQ(button.requiredLevelText->Text(), std::to_string(c.shownFrom) + " / " +
                                                    std::to_string(skin.availableAfterLevelRangeEnd) + "\nLEVELS");
  }
  // Reaching the level itself is enough; the player need not be past it.
  Game().currentUserFacingLevel = skin.availableAfterLevel;
  Game().RefreshSkinsUI(false);
  EXPECT_EQ(button.buttonState, ButtonState::Aquired);
  EXPECT_EQ(Prefs().GetInt("SkinAcquired_" + std::to_string(locked), 0), 1);
  // The two events carry different numbers: the first the level that earned the skin, the second
  // the skin's index.
  EXPECT_EQ(LastValue("SkinEarnedByLevel"), static_cast<float>(skin.availableAfterLevel));
  EXPECT_EQ(LastValue("SkinAcquired"), static_cast<float>(locked));
  EXPECT_TRUE(button.showingAlert) << "owned but never selected";
  EXPECT_TRUE(Game().HudAlertImage->Owner().ActiveSelf());
  button.OnButtonPressed();
  EXPECT_FALSE(button.showingAlert);
}

class SkinsCheatTest : public SkinsTest, public testing::WithParamInterface<bool> {};

TEST_P(SkinsCheatTest, HoldingTheTitleOwnsEverySkinButTheComingSoonOnesOnlyWithTheCheatOn) {
  const bool on = GetParam();
  Boot(kMainScene);
  Game().enableSkinsCheat = on;
  Press("GameManager.OnSkinButtonPressed");
  Press("GameManager.OnSkinPanelTitleTouchStart");
  // The open panel has frozen the game, so the hold has to be timed by the unscaled clock. Seconds
  // runs 8.5 x 60 + 1 = 511 frames here.
  Seconds(8.5);
  Press("GameManager.OnSkinPanelTitleTouchStop");
  // Starts at 1 because skin 0 is the player's own from the start, cheat or not.
  for (size_t i = 1; i < Game().skins.size(); ++i) {
    const bool owned = Prefs().GetInt("SkinAcquired_" + std::to_string(i), 0) == 1;
    EXPECT_EQ(owned, on && !Game().skins[i]->ComingSoon) << "skin " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(CheatOnOff, SkinsCheatTest, testing::Bool());

// ---- the random purchase ----------------------------------------------------------------------

class RandomSkinTest : public SkinsTest {
 protected:
  void BootWithCoins(int coins) {
    // The wallet is stored before the boot so that the game's own copy starts with the same
    // amount.
    Prefs().SetInt("EarnedCoins", coins);
    Boot(kMainScene);
    Press("GameManager.OnSkinButtonPressed");
  }
  int CurrentSkin() { return Prefs().GetInt("CurrentSkinID", 0); }
};

TEST_F(RandomSkinTest, TheLotteryRunsFrozenThenPaysOwnsAndRaisesThePrice) {
  BootWithCoins(320);
  ASSERT_EQ(Game().nextRandomUnlockAmount, 300);
  Press("GameManager.OnSelectRandomSkinSelected");
  ASSERT_TRUE(Game().RandomSkinSelectionInProgress());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Seconds(1.0);
  // A close in the middle of the draw must be ignored, since the result still has to be paid for
  // and shown; the same press works again at the end.
  Press("GameManager.OnCloseSkinButtonPressed");
  EXPECT_TRUE(Game().UIOpen) << "the panel stays open during the lottery";
  EXPECT_EQ(Prefs().GetInt("EarnedCoins", 0), 320) << "nothing is paid before the result";
  // Together with the second above this makes 3.3 s, the time in which the other lottery tests let
  // a draw finish.
  Seconds(2.3);
  EXPECT_FALSE(Game().RandomSkinSelectionInProgress());
  // 320 - 300 = 20. The price then rises by 50 to 350, and the button's label has to show the new
  // price.
  EXPECT_EQ(Prefs().GetInt("EarnedCoins", 0), 20);
  EXPECT_EQ(Game().EarnedCoins, 20);
  EXPECT_EQ(Prefs().GetInt("RandomPurchaseCount", 0), 1);
  EXPECT_EQ(Game().nextRandomUnlockAmount, 350);
  EXPECT_EQ(Game().skinsUnlockRandomButtonCoinCountText->Text(), "350");
  EXPECT_EQ(LastValue("RandomSkinPurchased"), 1.0f);
  const int won = CurrentSkin();
  ASSERT_GT(won, 0);
  EXPECT_TRUE(Skin(won).availableForRandomSelection);
  EXPECT_EQ(Prefs().GetInt("SkinAcquired_" + std::to_string(won), 0), 1);
  EXPECT_EQ(Button(won).buttonState, ButtonState::Selected);
  EXPECT_EQ(Events("SkinAcquired"), 0) << "the lottery's skin sends no acquired event";
  Press("GameManager.OnCloseSkinButtonPressed");
  EXPECT_FALSE(Game().UIOpen);
}

TEST_F(RandomSkinTest, TwoPressesInOneFrameBuyOneSkin) {
  BootWithCoins(450);
  Press("GameManager.OnSelectRandomSkinSelected");
  Press("GameManager.OnSelectRandomSkinSelected");
  Seconds(3.3);
  // 450 - 300 = 150 for a single purchase. A second draw started by the double press would show up
  // in the count, or in a wallet below 150.
  EXPECT_EQ(Prefs().GetInt("EarnedCoins", 0), 150);
  EXPECT_EQ(Prefs().GetInt("RandomPurchaseCount", 0), 1);
  // 150 does not cover 350: a further press buys nothing and the wallet stays.
  Press("GameManager.OnSelectRandomSkinSelected");
  Seconds(3.3);
  EXPECT_EQ(Prefs().GetInt("EarnedCoins", 0), 150);
  EXPECT_EQ(Prefs().GetInt("RandomPurchaseCount", 0), 1);
}

TEST_F(RandomSkinTest, AWalletThatShrankDuringTheLotteryBuysNothing) {
  BootWithCoins(300);
  Press("GameManager.OnSelectRandomSkinSelected");
  // The wallet covered the price at the press but no longer does at the result. The amount has to
  // be checked again there, or the payment would leave 100 - 300 = -200.
  Prefs().SetInt("EarnedCoins", 100);
  Seconds(3.3);
  EXPECT_EQ(Prefs().GetInt("EarnedCoins", 0), 100) << "never below zero";
  EXPECT_EQ(Prefs().GetInt("RandomPurchaseCount", 0), 0);
  EXPECT_EQ(CurrentSkin(), 0);
  EXPECT_FALSE(Game().PreventSkinsUiFromClosing());
}

TEST_F(RandomSkinTest, WithOneCandidateLeftEveryHighlightLandsOnItAndItIsWon) {
  Boot(kMainScene);
  int last = -1;
  for (size_t i = 0; i < Game().skins.size(); ++i) {
    if (!Game().skins[i]->availableForRandomSelection) continue;
    // Each candidate is marked as owned as soon as a later one turns up, so when the loop ends
    // only the last is still to be won.
    if (last >= 0) Prefs().SetInt("SkinAcquired_" + std::to_string(last), 1);
    last = static_cast<int>(i);
  }
  ASSERT_GT(last, 0);
  Prefs().SetInt("EarnedCoins", 300);
  // The game has already read its wallet at the boot, so its copy has to be raised along with the
  // stored one.
  Game().EarnedCoins = 300;
  Press("GameManager.OnSkinButtonPressed");
  Press("GameManager.OnSelectRandomSkinSelected");
  ASSERT_EQ(Game().RandomCandidates().size(), 1u);
  Seconds(3.3);
  EXPECT_EQ(CurrentSkin(), last);
  EXPECT_EQ(Prefs().GetInt("EarnedCoins", 0), 0);
}

// ---- the action buttons' pulses ---------------------------------------------------------------

struct PulseCase {
  // Also names the generated test, so it may hold only letters, digits and underscores.
  const char* what;
  int coins;
  bool ownEveryRandomSkin;
  bool lotteryBeats;
  bool videoBeats;
};

class SkinsPulseTest : public RandomSkinTest, public testing::WithParamInterface<PulseCase> {
 protected:
  // Opens the shop with the wallet and the ownership of the case. Both have to be stored before
  // the panel opens, as that is when the offers are weighed.
  void OpenWith(const PulseCase& c) {
    Prefs().SetInt("EarnedCoins", c.coins);
    if (c.ownEveryRandomSkin) {
      // The catalogue is read after the boot; the random skins are owned before the panel opens.
      Boot(kMainScene);
      for (size_t i = 0; i < Game().skins.size(); ++i) {
        if (Game().skins[i]->availableForRandomSelection) Prefs().SetInt("SkinAcquired_" + std::to_string(i), 1);
      }
      Press("GameManager.OnSkinButtonPressed");
    } else {
      BootWithCoins(c.coins);
    }
    Seconds(0.4);  // the game is frozen: a beat runs on real time
  }
  static float ScaleOf(const Ref<Image>& button) { return button->Owner().LocalScale().x; }
};

// The lottery button beats while the wallet covers a skin still to win; with nothing left to win
// the video for more coins beats instead; a short wallet with skins left beats neither.
TEST_P(SkinsPulseTest, TheOfferThatCanBeTakenBeats) {
  const PulseCase c = GetParam();
  OpenWith(c);
  // A button at rest has scale 1, so a limit of 1.01 tells a beat from rounding. The scale is
  // sampled once, at the moment in the beat where OpenWith stops.
  EXPECT_EQ(ScaleOf(Game().skinsUiUnlockRandomButton) > 1.01f, c.lotteryBeats);
  EXPECT_EQ(ScaleOf(Game().skinsUiWatchRVButton) > 1.01f, c.videoBeats);
}

TEST_P(SkinsPulseTest, PressingTheOfferStopsItsBeatAtTheRestScale) {
  const PulseCase c = GetParam();
  OpenWith(c);
  // With nothing beating the lottery is pressed: it stays at rest, buying nothing.
  const bool video = c.videoBeats;
  const Ref<Image>& button = video ? Game().skinsUiWatchRVButton : Game().skinsUiUnlockRandomButton;
  Press(video ? "GameManager.OnAddCoinsRV" : "GameManager.OnSelectRandomSkinSelected");
  EXPECT_FLOAT_EQ(ScaleOf(button), 1.0f);
  // A beat that had only been set back and not stopped would change the scale again in these
  // frames.
  Frames(3);
  EXPECT_FLOAT_EQ(ScaleOf(button), 1.0f);
}

// The first price is 300: a wallet of 320 covers it and 100 does not, while 400 would but finds no
// skin left to buy.
INSTANTIATE_TEST_SUITE_P(Wallets, SkinsPulseTest,
                         testing::Values(PulseCase{"can_buy", 320, false, true, false},
                                         PulseCase{"short", 100, false, false, false},
                                         PulseCase{"nothing_left", 400, true, false, true}),
                         [](const testing::TestParamInfo<PulseCase>& info) { return std::string(info.param.what); });

// The purchase is one transaction of six statements (the wallet, the count, the skin owned,
// selected and seen, COMMIT). Whichever of them fails, the store and the game hold the old state
// or the new one whole: never a paid skin left unowned, nor a skin owned for nothing.
class RandomSkinUnderFaultTest : public RandomSkinTest, public ::testing::WithParamInterface<int> {};

TEST_P(RandomSkinUnderFaultTest, AFailedPurchaseNeverPaysWithoutTheSkin) {
  BootWithCoins(320);
  Press("GameManager.OnSelectRandomSkinSelected");
  int statement = 0;
  const int failAt = GetParam();
  // The hook is installed after the press, so counting starts with the purchase's own statements.
  // It returns false for number failAt, counted from 0, and so makes that one fail.
  Prefs().SetFaultHook([&] { return statement++ != failAt; });
  Seconds(3.3);
  // The hook refers to variables of this test, so it has to go before they do; the reads below
  // also run without it.
  Prefs().SetFaultHook(nullptr);
  ASSERT_FALSE(Game().RandomSkinSelectionInProgress());

  int owned = 0;
  for (size_t i = 1; i < Game().skins.size(); ++i) {
    if (Skin(static_cast<int>(i)).availableForRandomSelection) owned += Prefs().GetInt("SkinAcquired_" + std::to_string(i), 0);
  }
  const int wallet = Prefs().GetInt("EarnedCoins", -1);
  const int count = Prefs().GetInt("RandomPurchaseCount", 0);
  // The six statements are numbers 0 to 5. With 6 none of them is hit, so that case is the control
  // in which the purchase goes through: 320 - 300 = 20.
  const bool bought = failAt >= 6;
  EXPECT_EQ(wallet, bought ? 20 : 320);
  EXPECT_EQ(count, bought ? 1 : 0);
  EXPECT_EQ(owned, bought ? 1 : 0);
  EXPECT_EQ(CurrentSkin() != 0, bought);
  // A failure must also leave the game's own copy alone, or the shop would show coins as spent
  // that are still in the store.
  EXPECT_EQ(Game().EarnedCoins, wallet) << "the wallet shown is the one stored";
  EXPECT_EQ(Game().nextRandomUnlockAmount, bought ? 350 : 300);
  EXPECT_FALSE(Game().PreventSkinsUiFromClosing()) << "a failed purchase lets the panel close";
}

// The end of the range is excluded, so the parameters run from 0 to 6: one for each statement and
// one for no failure.
INSTANTIATE_TEST_SUITE_P(EveryStatement, RandomSkinUnderFaultTest, ::testing::Range(0, 7));

}  // namespace
}  // namespace rs::test
