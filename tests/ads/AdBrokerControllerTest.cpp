/*
 * Drives the ad broker against a simulated SDK and checks that a video request ends in one answer,
 * with the right coins and the time scale back at its default. Each test boots first, since the
 * mode given there decides how the SDK behaves. Requests then enter through the shop button or
 * straight at the broker, frames are stepped until the answer comes, and the balance, debug log
 * and SDK records are compared. The editor tests run the same path with timers and test switches
 * in place of the SDK's video.
 */
#include "support/RewardedVideoFixture.h"

#include "platform/scene/Scene.h"
#include "platform/sdk/AdsMode.h"

#include <string>
#include <vector>

namespace rs::test {
namespace {

// What one shop video pays. Tests compare it with the change in balance, so the starting coins do
// not matter.
constexpr int kShopCoins = 400;

class AdBrokerTest : public RewardedVideoFixture {
 protected:
  /// Waits until the SDK's availability is `available` (flapping takes its time).
  void WaitForAvailability(bool available) {
    // A fatal assertion leaves only this helper: after a timeout the calling test goes on, with
    // the failure recorded.
    ASSERT_TRUE(RunUntil([&] { return Ads().AvailableNow() == available; }, 5.0));
  }

  // Splits the debug text into messages without their time stamps. A line counts once its newline
  // is there, so an unfinished last line is left out.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    const std::string text = Game().debugText->Text();
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      // Each line is "HH:MM:SS - message".
      const size_t dash = text.find(" - ", start);
      // For "12:00:05 - closed" starting at 0, dash is 8 and end is 17, which gives six characters
      // from position 11. When a line has no separator, the search finds one in a later line or
      // npos; neither is below end, so the line is kept whole.
      lines.push_back(dash < end ? text.substr(dash + 3, end - dash - 3) : text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
};

// How a video request goes in every fault mode: made through the shop button when the SDK
// offers a video, or straight to the broker when it offers none (a caller that did not ask).
struct FaultCase {
  const char* name;
  AdsMode mode;
  // Also the availability to wait for before the request, which is how flapping gets tested in
  // both of its states.
  bool askFirst;
  bool rewarded;
};

const FaultCase kFaultCases[] = {
    {"normal", AdsMode::Normal, true, true},
    {"no_fill", AdsMode::NoFill, false, false},
    {"show_failed", AdsMode::ShowFailed, true, false},
    {"rewarded_after_closed", AdsMode::RewardedAfterClosed, true, true},
    {"closed_without_reward", AdsMode::ClosedWithoutReward, true, false},
    {"rewarded_twice", AdsMode::RewardedTwice, true, true},
    {"flapping_on", AdsMode::Flapping, true, true},
    {"flapping_off", AdsMode::Flapping, false, false},
};

// The second parameter says whether the time scale is already zero when the request is made.
class AdBrokerFaultTest : public AdBrokerTest, public testing::WithParamInterface<std::tuple<FaultCase, bool>> {};

TEST_P(AdBrokerFaultTest, EveryFaultModeEndsInOneAnswerWithTheTimeScaleRestored) {
  const auto& [c, frozenBefore] = GetParam();
  BootWithAds(c.mode);
  WaitForAvailability(c.askFirst);
  const int coinsBefore = Coins();
  // Putting back the scale found at the request would leave the game at zero here; the checks
  // below want the game's default instead.
  if (frozenBefore) Time::SetTimeScale(0.0f);

  if (c.askFirst) {
    Game().OnAddCoinsRV();
  } else {
    Broker().showRewardedVideo("Get_Coins_In_Shop");
  }
  // The request is still open when the call returns, even when no video was on offer; the answer
  // comes in a later frame.
  ASSERT_TRUE(Broker().AwaitingAnswer());
  ASSERT_GE(RunUntilAnswered(), 0.0) << "the video never answered";
  // Late and repeated notifications have had their time to come.
  Frames(180);

  // Paired with the balance check, this catches a second reward: rewarded_twice would otherwise
  // count two answers or pay 800.
  EXPECT_EQ(AnswerCount(), 1);
  EXPECT_EQ(Coins() - coinsBefore, c.rewarded ? kShopCoins : 0);
  // With a default of zero the next comparison would pass on a frozen game.
  EXPECT_GT(Game().defaultTimeScale, 0.0f);
  EXPECT_EQ(Time::TimeScale(), Game().defaultTimeScale);
  Ads().CheckAllVideosClosed();
  // A caller that shows without asking breaks the SDK's rules, and that is all it breaks.
  for (const std::string& violation : sdks_->ContractViolations()) {
    EXPECT_FALSE(c.askFirst) << violation;
    EXPECT_NE(violation.find("while no video is available"), std::string::npos) << violation;
  }
}

// Eight cases, each running and frozen, make sixteen tests.
INSTANTIATE_TEST_SUITE_P(Modes, AdBrokerFaultTest, testing::Combine(testing::ValuesIn(kFaultCases), testing::Bool()),
                         [](const auto& info) {
                           // Builds names such as no_fill_frozen. GoogleTest accepts only letters,
                           // digits and underscores here.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_frozen" : "_running");
                         });

// The direct path to an answer: the reward is already noted when the close arrives, so nothing has
// to be waited for.
TEST_F(AdBrokerTest, ARewardBeforeTheCloseIsAnsweredInsideTheCloseHandler) {
  BootWithAds(AdsMode::Normal);
  bool awaitingAtClose = false;
  bool closed = false;
  // Subscribed after the broker, so this runs once the broker's close handler is done.
  Ads().Closed().Subscribe([&] {
    awaitingAtClose = Broker().AwaitingAnswer();
    closed = true;
  });
  Game().OnAddCoinsRV();
  ASSERT_TRUE(RunUntil([&] { return closed; }, 5.0));
  EXPECT_FALSE(awaitingAtClose);
  EXPECT_TRUE(Logged("rvAdRewardedTime != 0, calling RewardVideoFinalResponseEvent..."));
  // Rules out the other path, where the every-frame step gives the answer.
  EXPECT_FALSE(Logged("called from update timer"));
}

// Here the close comes first and the reward about 0.4 seconds later. That is inside the one-second
// grace period, so the coins are still paid.
TEST_F(AdBrokerTest, ALateRewardWithinTheGracePeriodStillCounts) {
  BootWithAds(AdsMode::RewardedAfterClosed);
  double closedAt = -1.0;
  double rewardedAt = -1.0;
  bool awaitingAtReward = false;
  Ads().Closed().Subscribe([&] { closedAt = Time::RealtimeSinceStartup(); });
  Ads().Rewarded().Subscribe([&](const AdPlacement&) {
    rewardedAt = Time::RealtimeSinceStartup();
    // Read during the notification itself: the reward has arrived, but the request is still open.
    awaitingAtReward = Broker().AwaitingAnswer();
  });
  const int coinsBefore = Coins();
  Game().OnAddCoinsRV();
  ASSERT_TRUE(RunUntil([&] { return rewardedAt >= 0.0; }, 5.0));
  EXPECT_NEAR(rewardedAt - closedAt, 0.4, 0.05);
  EXPECT_TRUE(awaitingAtReward) << "the close alone must not answer";
  // The every-frame step of the frame that delivered the reward answers.
  EXPECT_FALSE(Broker().AwaitingAnswer());
  EXPECT_EQ(Coins() - coinsBefore, kShopCoins);
  EXPECT_TRUE(Logged("gameManager.RewardVideoFinalResponseEvent() called from update timer... value: true"));
}

// The time scale is zero while the request is open, so the grace period has to run on real time.
// Counted in scaled time it would never end.
TEST_F(AdBrokerTest, ACloseWithoutRewardAnswersFalseOnceTheGracePeriodIsOverWhileFrozen) {
  BootWithAds(AdsMode::ClosedWithoutReward);
  double closedAt = -1.0;
  Ads().Closed().Subscribe([&] { closedAt = Time::RealtimeSinceStartup(); });
  Game().OnAddCoinsRV();
  ASSERT_EQ(Time::TimeScale(), 0.0f);
  const double answeredAt = RunUntilAnswered();
  ASSERT_GE(closedAt, 0.0);
  EXPECT_GT(answeredAt - closedAt, 1.0);
  // The answer is due in the first step past one second. After a close at 5.0 it must come later
  // than 6.0 but within one and a half frames of it.
  EXPECT_LE(answeredAt - closedAt, 1.0 + 1.5 * kFrame);
  EXPECT_TRUE(Logged("gameManager.RewardVideoFinalResponseEvent() called from update timer... value: False"));
  EXPECT_TRUE(Logged("RewardVideoFinalResponseEvent called... rewardGiven: False, rewardedVideoType: coins-shop"));
}

TEST_F(AdBrokerTest, EveryStepOfAVideoIsWrittenToTheDebugLog) {
  BootWithAds(AdsMode::Normal);
  Game().OnAddCoinsRV();
  ASSERT_GE(RunUntilAnswered(), 0.0);
  // The order matters as much as the text: the reward stands before the close, which is why the
  // close handler answers, and availability drops as soon as the video opens.
  const std::vector<std::string> expected = {
      "showRewardedVideo called...",
      "RewardedVideoAdOpenedEvent fired...",
      "RewardedVideoAvailabilityChangedEvent fired... value: False",
      "RewardedVideoAdStartedEvent fired...",
      "RewardedVideoAdEndedEvent fired...",
      "RewardedVideoAdRewardedEvent fired... placement: Get_Coins_In_Shop",
      "RewardedVideoAdClosedEvent fired...",
      "rvAdRewardedTime != 0, calling RewardVideoFinalResponseEvent...",
      "RewardVideoFinalResponseEvent called... rewardGiven: True, rewardedVideoType: coins-shop",
      "coins shop - rewarded",
      // The skins panel redraws its watch-video button after the coins are given.
      "isRewardedVideoAvailable called... value: False",
  };
  EXPECT_EQ(LogLines(), expected) << "the show clears the log first";

  Broker().onApplicationPause(true);
  EXPECT_EQ(LogLines().back(), "onApplicationPause fired... value: True");
  EXPECT_TRUE(Ads().Paused());
  EXPECT_TRUE(Ads().NetworkStateTracking());
}

TEST_F(AdBrokerTest, AvailabilityIsAskedOfTheSdkEveryTime) {
  BootWithAds(AdsMode::Normal);
  EXPECT_TRUE(Broker().isRewardedVideoAvailable());
  // The mode changes while the game runs, so an answer remembered from the first call would fail
  // the next check.
  Ads().SetMode(AdsMode::NoFill);
  Frames(1);
  EXPECT_FALSE(Broker().isRewardedVideoAvailable());
  Ads().SetMode(AdsMode::Normal);
  Frames(2);
  EXPECT_TRUE(Broker().isRewardedVideoAvailable());
  EXPECT_TRUE(Logged("isRewardedVideoAvailable called... value: False"));
}

// The second request arrives ten frames into the first video. It must neither start another video
// nor lead to a second payment.
TEST_F(AdBrokerTest, ARequestWhileAVideoAwaitsItsAnswerIsIgnored) {
  BootWithAds(AdsMode::Normal);
  const int coinsBefore = Coins();
  Game().OnAddCoinsRV();
  Frames(10);
  Broker().showRewardedVideo("Get_Coins_In_Shop");
  EXPECT_TRUE(Logged("showRewardedVideo ignored"));
  ASSERT_GE(RunUntilAnswered(), 0.0);
  // Gives a wrongly queued video or a repeated answer time to show up before the counts are
  // compared.
  Frames(120);
  EXPECT_EQ(Coins() - coinsBefore, kShopCoins);
  EXPECT_EQ(Ads().Videos().size(), 1u);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(sdks_->ContractViolations().empty()) << sdks_->ContractViolations().front();
}

TEST_F(AdBrokerTest, ASecondBrokerDestroysItselfAndTheFirstFindsTheNewGameManager) {
  BootWithAds(AdsMode::Normal);
  AdBrokerController* first = &Broker();
  // A second scene load: everything goes but the broker, then the scene file comes again.
  std::vector<SceneObject*> old;
  // The children are gathered before any is destroyed, so the walk by index does not depend on
  // when Destroy takes one off the list.
  for (size_t i = 0; i < GetScene().Root().ChildCount(); ++i) old.push_back(GetScene().Root().Child(i));
  for (SceneObject* object : old) {
    // The first broker's object is spared, which leaves two brokers once the scene file is loaded
    // again.
    if (object != &first->Owner()) GetScene().Destroy(object);
  }
  Frames(1);
  std::string error;
  ASSERT_TRUE(library_.LoadScene(kDefaultScene, GetScene(), error)) << error;
  // Gives the loaded objects time to start and the surplus broker time to remove itself before the
  // count.
  Frames(2);
  GameManager* fresh = Find("GameManager").GetComponent<GameManager>();
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(fresh->AdBroker(), first) << "the new GameManager finds the kept broker";
  int brokers = 0;
  for (size_t i = 0; i < GetScene().Root().ChildCount(); ++i) {
    brokers += GetScene().Root().Child(i)->GetComponent<AdBrokerController>() != nullptr ? 1 : 0;
  }
  EXPECT_EQ(brokers, 1);

  // The last check reads this GameManager's debug text, so logging has to be on before the
  // request.
  fresh->enableDebugText = true;
  const int coinsBefore = Coins();
  fresh->OnAddCoinsRV();
  ASSERT_TRUE(RunUntil([&] { return !first->AwaitingAnswer(); }, 10.0));
  EXPECT_EQ(Coins() - coinsBefore, kShopCoins) << "the answer reaches the new GameManager";
  EXPECT_NE(fresh->debugText->Text().find("coins shop - rewarded"), std::string::npos);
}

// No frame is stepped between the call and the check, so the next level start has to be reported
// before showLevelBreak returns.
TEST_F(AdBrokerTest, TheLevelBreakEndsAtOnceOnADevice) {
  BootWithAds(AdsMode::Normal);
  const size_t starts = Publisher().LevelsStarted().size();
  Broker().showLevelBreak();
  EXPECT_EQ(Publisher().LevelsStarted().size(), starts + 1);
}

// ---- development runs ------------------------------------------------------------------------

class AdBrokerEditorTest : public AdBrokerTest {
 protected:
  // GoogleTest constructs the fixture before SetUp and the test body, so the game already boots as
  // a development run.
  AdBrokerEditorTest() { engine_.SetEditorRun(true); }
};

TEST_F(AdBrokerEditorTest, WithTheDefaultsTheSimulatedVideoAnswersTrueAfterOneSecond) {
  BootWithAds(AdsMode::Normal);
  const int coinsBefore = Coins();
  const double requestedAt = Time::RealtimeSinceStartup();
  Game().OnAddCoinsRV();
  const double answeredAt = RunUntilAnswered();
  EXPECT_NEAR(answeredAt - requestedAt, 1.0, 1.5 * kFrame);
  EXPECT_EQ(Coins() - coinsBefore, kShopCoins);
  // The reward came from the simulation alone: no recorded SDK call may be a show.
  for (const std::string& call : Ads().Calls()) EXPECT_EQ(call.find("ShowRewardedVideo"), std::string::npos) << call;
}

// The SDK mode and the switch are set against each other, first no video with the switch on, then
// a video with it off, so each check shows which one decides.
TEST_F(AdBrokerEditorTest, TheTestSwitchesDecideAvailabilityAndTheReward) {
  BootWithAds(AdsMode::NoFill);
  Broker().returnRVsAvailableForTesting = true;
  Broker().returnTrueForTestingRVs = false;
  EXPECT_TRUE(Broker().isRewardedVideoAvailable()) << "the switch, not the SDK, answers";
  EXPECT_TRUE(Logged("isRewardedVideoAvailable called... value: False")) << "the SDK is still asked";
  const int coinsBefore = Coins();
  Game().OnAddCoinsRV();
  ASSERT_GE(RunUntilAnswered(), 0.0);
  EXPECT_EQ(Coins(), coinsBefore);
  EXPECT_EQ(Time::TimeScale(), Game().defaultTimeScale);

  Broker().returnRVsAvailableForTesting = false;
  Ads().SetMode(AdsMode::Normal);
  Frames(2);
  EXPECT_FALSE(Broker().isRewardedVideoAvailable());
}

// Two waits follow each other: one second from the request to the simulated close, then one second
// of grace without a reward. The answer is therefore due just after two seconds.
TEST_F(AdBrokerEditorTest, TheClosedConditionRunsTheCloseAfterOneSecondAndAnswersFalseAfterTheGrace) {
  BootWithAds(AdsMode::Normal);
  Broker().testAdClosedCondition = true;
  const double requestedAt = Time::RealtimeSinceStartup();
  Game().OnAddCoinsRV();
  ASSERT_TRUE(RunUntil([&] { return Logged("RewardedVideoAdClosedEvent fired..."); }, 3.0));
  EXPECT_NEAR(Time::RealtimeSinceStartup() - requestedAt, 1.0, 1.5 * kFrame);
  const double answeredAt = RunUntilAnswered();
  EXPECT_GT(answeredAt - requestedAt, 2.0);
  // Each wait can overrun by part of a frame, so the bound is wider than for a single wait.
  EXPECT_LT(answeredAt - requestedAt, 2.0 + 3 * kFrame);
  EXPECT_TRUE(Logged("RewardVideoFinalResponseEvent called... rewardGiven: False, rewardedVideoType: coins-shop"));
}

TEST_F(AdBrokerEditorTest, TheLevelBreakEndsAfterOneSecondOfUnscaledTime) {
  BootWithAds(AdsMode::Normal);
  const size_t starts = Publisher().LevelsStarted().size();
  Time::SetTimeScale(0.0f);
  Broker().showLevelBreak();
  // With the time scale at zero only unscaled time moves. These 55 frames stay short of the
  // second, and the ten after them pass it.
  Frames(55);
  EXPECT_EQ(Publisher().LevelsStarted().size(), starts);
  Frames(10);
  EXPECT_EQ(Publisher().LevelsStarted().size(), starts + 1);
  // The test froze the game itself, so the end of the break must have put the default back.
  EXPECT_EQ(Time::TimeScale(), Game().defaultTimeScale);
}

}  // namespace
}  // namespace rs::test
