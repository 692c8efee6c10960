/*
 * Plays the game's rewarded-video buttons against a fake ad network and checks what each ending of
 * a video does to the levels, the coins, the gift workflow, the analytics and the time scale. A
 * test stores the preferences that the first load reads, then boots through BootFor, which settles
 * beforehand how a video will end. It presses a button by its action name and checks the outcome
 * once the request has been answered. Baselines are taken after the boot, so the checks measure
 * what the video did and not what the boot did.
 */
#include "support/RewardedVideoFixture.h"

#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace rs::test {
namespace {

// How the player (or the ad network) ends a video.
enum class Ending { Watched, Declined, NoVideo };

// These strings become part of the generated test names, where googletest accepts only letters,
// digits and underscores; hence no_video and not a spelling with a space or a hyphen.
const char* EndingName(Ending e) {
  switch (e) {
    case Ending::Watched: return "watched";
    case Ending::Declined: return "declined";
    case Ending::NoVideo: return "no_video";
  }
  return "?";
}

class RewardedVideosTest : public RewardedVideoFixture {
 protected:
  /// Boots with the ad network set up for `ending`: a declined video is closed at once.
  void BootFor(Ending ending, const std::string& scene = kDefaultScene) {
    // Both settings go in before the boot. Declined changes only the viewer and NoVideo only the
    // ad mode, so a case without a video still has a viewer who would accept one.
    Ads().SetViewer(ending == Ending::Declined ? AdViewer::Decline : AdViewer::Accept);
    BootWithAds(ending == Ending::NoVideo ? AdsMode::NoFill : AdsMode::Normal, scene);
  }

  /// Runs until the requested video has answered (at once when none was shown), then a few
  /// frames more for the level that the answer loads.
  void Answered() {
    // A fatal assertion leaves only this helper, not the calling test, which goes on to its own
    // checks after the failure is recorded.
    ASSERT_GE(RunUntilAnswered(), 0.0) << "the video never answered";
    Frames(3);
  }

  int Events(const char* name) { return sdks_->Analytics().Count(name); }

  /// The value of the last design event called `name`; nullopt for none or one without a value.
  std::optional<float> LastValue(const char* name) {
    // The whole optional is copied, so a later event without a value wipes an earlier one: 5
    // followed by an event without a value gives nullopt, not 5.
    std::optional<float> value;
    for (const FakeDesignEvent& e : sdks_->Analytics().Events()) {
      if (e.name == name) value = e.value;
    }
    return value;
  }

  // Without a current level the answer is false, so a plain EXPECT_FALSE on it does not prove that
  // a normal level is loaded.
  bool OnBonusLevel() { return Game().currentLevel && Game().currentLevel->isBonusLevel; }
};

class SkipTest : public RewardedVideosTest, public testing::WithParamInterface<Ending> {};

TEST_P(SkipTest, ARewardedSkipAdvancesTheLevelOnceAndAnyOtherEndingReplaysIt) {
  const Ending ending = GetParam();
  BootFor(ending);
  ASSERT_EQ(Game().currentLevelIndex, 0);
  // The boot has already started a level, so only the difference from this count tells how many
  // loads the button caused.
  const size_t starts = Publisher().LevelsStarted().size();

  PressButton("GameManager.OnSkipLevelButtonHit");
  // With no video to show there is no waiting state to look at, so the freeze and the pending type
  // are checked only for the two endings that show one.
  if (ending != Ending::NoVideo) {
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the game waits for the video frozen";
    EXPECT_EQ(Game().RewardedVideoType(), "skip");
  }
  Answered();
  // Two more seconds at 60 frames each give a second step or load time to appear; it would make
  // the index 2 or the starts two more than before.
  Frames(120);

  const bool skipped = ending == Ending::Watched;
  EXPECT_EQ(Prefs().GetInt("CurrentLevelIndex", 0), skipped ? 1 : 0);
  EXPECT_EQ(Game().currentLevelIndex, skipped ? 1 : 0);
  EXPECT_EQ(Publisher().LevelsStarted().size(), starts + 1) << "one load, whatever the ending";
  EXPECT_EQ(Events("SkipLevel"), skipped ? 1 : 0);
  if (skipped) {
    EXPECT_EQ(LastValue("SkipLevel"), 0.0f) << "the index before the step";
  }
  EXPECT_EQ(Time::TimeScale(), Game().defaultTimeScale);
  // A declined video still counts as shown; only the run without one leaves the list empty.
  EXPECT_EQ(Ads().Videos().size(), ending == Ending::NoVideo ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Endings, SkipTest, testing::Values(Ending::Watched, Ending::Declined, Ending::NoVideo),
                         [](const auto& info) { return std::string(EndingName(info.param)); });

// The stored flag makes the boot load the bonus level while the stored index stays at 1. Skipping
// the bonus level must lead to normal level 1: an index of 2 would mean that the player lost a
// level never played.
TEST_F(RewardedVideosTest, ARewardedSkipOnABonusLevelKeepsTheNormalLevelThatWasDue) {
  Prefs().SetInt("CurrentLevelIndex", 1);
  Prefs().SetInt("PlayBonusLevel", 1);
  BootFor(Ending::Watched);
  ASSERT_TRUE(OnBonusLevel());
  PressButton("GameManager.OnSkipLevelButtonHit");
  Answered();
  EXPECT_EQ(Prefs().GetInt("CurrentLevelIndex", 0), 1);
  EXPECT_EQ(Events("SkipLevel"), 0);
  EXPECT_FALSE(OnBonusLevel());
  EXPECT_EQ(Game().currentLevelIndex, 1);
}

// The offer comes through the won screen's next button and the gift chest; accepting it plays the bonus video. The
// game's own scene has the offer panel.
class BonusOfferTest : public RewardedVideosTest, public testing::WithParamInterface<Ending> {};

TEST_P(BonusOfferTest, AnAcceptedBonusOfferPlaysTheBonusLevelAndADeclinedOneTheNextLevel) {
  const Ending ending = GetParam();
  Prefs().SetInt("OfferBonusLevel", 1);
  BootFor(ending, "scenes/main.json");
  PressButton("GameManager.OnNextLevelButtonHit");
  // The gift chest comes first; declining its boost leads on to the offer.
  ASSERT_TRUE(RunUntil([this] { return Game().GiftWorkflowState() == 2; }, 5.0));
  PressButton("GameManager.OnGiftSkipBoostButtonHit");
  ASSERT_TRUE(Game().bonusLevelOfferPanel && Game().bonusLevelOfferPanel->Owner().ActiveInHierarchy());
  // The default of 1 makes a missing key fail, so the 0 must really have been written when the
  // offer was shown.
  ASSERT_EQ(Prefs().GetInt("OfferBonusLevel", 1), 0);

  // Both endings press the accepting button. What is declined in the second case is the video, not
  // the offer, and the player then goes on to a normal level.
  PressButton("GameManager.OnPlayBonusLevelButtonPressed");
  EXPECT_FALSE(Game().bonusLevelOfferPanel->Owner().ActiveInHierarchy());
  Answered();

  const bool rewarded = ending == Ending::Watched;
  EXPECT_EQ(OnBonusLevel(), rewarded);
  EXPECT_EQ(Events("Bonus_Level"), rewarded ? 1 : 0);
  EXPECT_EQ(Prefs().GetInt("PlayBonusLevel", -1), 0) << "the load used the flag up";
  EXPECT_EQ(Time::TimeScale(), Game().defaultTimeScale);
}

INSTANTIATE_TEST_SUITE_P(Endings, BonusOfferTest, testing::Values(Ending::Watched, Ending::Declined),
                         [](const auto& info) { return std::string(EndingName(info.param)); });

// One row of the extra-coins table. A null event means that neither of the two coin events may be
// sent.
struct ExtraCoinsCase {
  const char* name;
  bool bonusLevel;
  Ending ending;
  int added;
  const char* event;
};

// The test collects 30 coins before it asks for the video, so a normal level pays 30 x 1 = 30 and
// a bonus level 30 x 4 = 120. An ending without a reward pays 0.
const ExtraCoinsCase kExtraCoinsCases[] = {
    {"normal", false, Ending::Watched, 30, "ExtraCoinsLevelWin"},
    {"bonus", true, Ending::Watched, 120, "ExtraCoinsLevelWin-BonusLevel"},
    {"declined", false, Ending::Declined, 0, nullptr},
    {"no_video", true, Ending::NoVideo, 0, nullptr},
};

class ExtraCoinsTest : public RewardedVideosTest, public testing::WithParamInterface<ExtraCoinsCase> {};

TEST_P(ExtraCoinsTest, ExtraCoinsAddTheLevelsCoinsOnceMoreOrTheBonusMultiple) {
  const ExtraCoinsCase& c = GetParam();
  Prefs().SetInt("PlayBonusLevel", c.bonusLevel ? 1 : 0);
  BootFor(c.ending);
  ASSERT_EQ(OnBonusLevel(), c.bonusLevel);
  // The coins are collected before the baseline is read, so whatever the hit itself does to
  // Coins() is not taken for the video's pay.
  Game().OnCoinHit(30);
  const int before = Coins();
  const size_t starts = Publisher().LevelsStarted().size();

  PressButton("GameManager.OnGetMoreCoinsButtonHit");
  Answered();

  EXPECT_EQ(Coins() - before, c.added);
  if (c.event != nullptr) {
    EXPECT_EQ(Events(c.event), 1);
    EXPECT_EQ(LastValue(c.event), static_cast<float>(c.added));
  }
  // Adding up both names also catches an event sent under the other level kind's name: the bonus
  // case must give 0 + 1, not 1 + 1.
  EXPECT_EQ(Events("ExtraCoinsLevelWin") + Events("ExtraCoinsLevelWin-BonusLevel"), c.event != nullptr ? 1 : 0);
  EXPECT_EQ(Publisher().LevelsStarted().size(), starts + 1) << "on into the next level";
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtraCoinsTest, testing::ValuesIn(kExtraCoinsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideosTest, TheShopVideoPaysAtOnceAndLeavesTheGameFrozenBehindTheOpenPanel) {
  BootFor(Ending::Watched);
  // Setting the flag by hand puts the game in the state of an open panel without opening the shop;
  // the frozen time scale at the end depends on it.
  Game().UIOpen = true;
  const int before = Coins();
  PressButton("GameManager.OnAddCoinsRV");
  Answered();
  EXPECT_EQ(Coins() - before, 400);
  ASSERT_TRUE(Game().coinText);
  EXPECT_EQ(Game().coinText->Text(), std::to_string(before + 400));
  EXPECT_EQ(LastValue("RvForCoinsInShop"), 400.0f);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Logged("coins shop - rewarded"));
}

TEST_F(RewardedVideosTest, OnADimmedWatchButtonTheShopAsksForNoVideo) {
  BootFor(Ending::Watched);
  Image& button = *Game().NextLevelButton;  // any image will do as the watch button's first image
  // The list is replaced by this one image, so the alpha set below is the one the shop button
  // finds when it looks at its first image.
  Game().skinsUiWatchRVButtonImages = {Ref<Image>(&button)};
  ColorRGBA dim = button.Color();
  dim.a = 0.6f;
  button.SetColor(dim);
  const size_t calls = Ads().Calls().size();
  PressButton("GameManager.OnAddCoinsRV");
  // A request made a few frames late would still raise the call count checked next.
  Frames(5);
  EXPECT_EQ(Ads().Calls().size(), calls) << "not even the availability query";
  EXPECT_FALSE(Broker().AwaitingAnswer());
  EXPECT_EQ(Time::TimeScale(), Game().defaultTimeScale);
}

// One gift button with one ending: the workflow state expected right after the answer, and the
// event a reward sends, null for none.
struct GiftCase {
  const char* name;
  const char* action;
  Ending ending;
  int state;
  const char* event;
};

// Each button has its own pair of results, 3 or 2 for the boost and 6 or 7 for the gift, so an
// answer handled as the other button's shows in the state.
const GiftCase kGiftCases[] = {
    {"boost_watched", "GameManager.OnGiftBoostButtonHit", Ending::Watched, 3, "RvForGiftProgressionBoost"},
    {"boost_declined", "GameManager.OnGiftBoostButtonHit", Ending::Declined, 2, nullptr},
    {"gift_watched", "GameManager.OnGiftGetTheGiftButtonHit", Ending::Watched, 6, "RvForGift"},
    {"gift_declined", "GameManager.OnGiftGetTheGiftButtonHit", Ending::Declined, 7, nullptr},
};

class GiftVideoTest : public RewardedVideosTest, public testing::WithParamInterface<GiftCase> {};

TEST_P(GiftVideoTest, GiftVideosMoveTheGiftWorkflowAndReportOnlyRewards) {
  const GiftCase& c = GetParam();
  BootFor(c.ending);
  PressButton(c.action);
  // Waits without the extra frames that Answered adds, so the state is read before later frames
  // can move the workflow on.
  ASSERT_GE(RunUntilAnswered(), 0.0);
  EXPECT_EQ(Game().GiftWorkflowState(), c.state);
  EXPECT_EQ(Events("RvForGiftProgressionBoost") + Events("RvForGift"), c.event != nullptr ? 1 : 0);
  if (c.event != nullptr) {
    EXPECT_EQ(LastValue(c.event), std::nullopt) << "sent without a value";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GiftVideoTest, testing::ValuesIn(kGiftCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideosTest, AGiftButtonWithoutAVideoEndsTheGiftAndGoesOn) {
  BootFor(Ending::NoVideo);
  const size_t starts = Publisher().LevelsStarted().size();
  PressButton("GameManager.OnGiftBoostButtonHit");
  // No video means no answer to wait for; three frames are the same allowance that Answered gives
  // a level load.
  Frames(3);
  EXPECT_EQ(Game().GiftWorkflowState(), 0);
  EXPECT_EQ(Publisher().LevelsStarted().size(), starts + 1);
}

class LevelBreakTest : public RewardedVideosTest, public testing::WithParamInterface<Ending> {};

TEST_P(LevelBreakTest, OnlyARewardPushesTheNextLevelBreakBack) {
  const Ending ending = GetParam();
  BootFor(ending);
  const float before = Game().NextLevelBreakTime();
  PressButton("GameManager.OnAddCoinsRV");
  ASSERT_GE(RunUntilAnswered(), 0.0);
  if (ending == Ending::Watched) {
    // The break is counted from the moment of the reward: an answer at 40 s puts it at 55 s. The
    // tolerance of 0.05 s covers the clock's progress between the answer and this check. Without a
    // reward the value is not touched, so the other branch can compare exactly.
    EXPECT_NEAR(Game().NextLevelBreakTime(), Time::RealtimeSinceStartup() + 15.0, 0.05);
  } else {
    EXPECT_EQ(Game().NextLevelBreakTime(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelBreakTest, testing::Values(Ending::Watched, Ending::Declined),
                         [](const auto& info) { return std::string(EndingName(info.param)); });

// A development run offers a video whenever asked, so a second press can come while the first
// video still plays: it must not change what the first one's answer does.
TEST_F(RewardedVideosTest, APressWhileAVideoWaitsForItsAnswerChangesNothing) {
  engine_.SetEditorRun(true);
  BootFor(Ending::Watched);
  const int before = Coins();
  PressButton("GameManager.OnSkipLevelButtonHit");
  Frames(10);
  PressButton("GameManager.OnAddCoinsRV");
  EXPECT_EQ(Game().RewardedVideoType(), "skip");
  Answered();
  Frames(120);
  EXPECT_EQ(Game().currentLevelIndex, 1) << "the skip was rewarded";
  EXPECT_EQ(Coins(), before) << "the shop was not";
  // One answer in all shows that the second press did not start a video of its own.
  EXPECT_EQ(AnswerCount(), 1);
}

// The wallet is the preference store's: a restart reads what the video paid.
TEST_F(RewardedVideosTest, CoinsAVideoPaysOutliveARestart) {
  // The process id keeps test processes running side by side out of each other's file, and the
  // removal clears one left by an earlier run with the same id.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("rollstack-rv-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  std::string error;
  store_ = PreferenceStore::Open(file.string(), error);
  ASSERT_NE(store_, nullptr) << error;
  // Prefs receives a bare pointer while store_ keeps the ownership, so this has to follow the
  // assignment, and it has to precede the boot for the game to use this file.
  rs::Prefs::Install(store_.get());
  BootFor(Ending::Watched);
  const int before = Coins();
  PressButton("GameManager.OnAddCoinsRV");
  ASSERT_GE(RunUntilAnswered(), 0.0);

  // Opened while the first store is still in use, so it sees only what has reached the file and
  // not the wallet the game holds in memory.
  std::unique_ptr<PreferenceStore> reopened = PreferenceStore::Open(file.string(), error);
  ASSERT_NE(reopened, nullptr) << error;
  EXPECT_EQ(reopened->GetInt("EarnedCoins", 0), before + 400);
  reopened.reset();
  // The suffixes are those of SQLite's write-ahead log and its shared-memory file. Removing a file
  // that does not exist just returns false, so a missing one is no failure.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace
}  // namespace rs::test
