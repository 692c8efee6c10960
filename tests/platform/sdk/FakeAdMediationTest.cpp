/*
 * Checks the fake ad mediation that plays out each fault mode of a rewarded-video network. A show
 * only queues its answers; frames run by the test bed deliver them to a recorder, and the tests
 * compare names, times and the fake's own record of each video. Wrong use by the caller, such as a
 * show without an available video or a call from another thread, is expected among the contract
 * violations.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/sdk/FakeAdMediation.h"
#include "support/SdkAdRecorder.h"
#include "support/SdkTestBed.h"

namespace rs {
namespace {

using Names = std::vector<std::string>;

class FakeAdMediationTest : public testing::Test {
 protected:
  // Declared first because ads and recorder refer into it: it is built before them and destroyed
  // after them.
  test::SdkTestBed bed;
  FakeAdMediation& ads = bed.sdks->Ads();
  test::SdkAdRecorder recorder{ads, bed.sdks->Queue()};
};

struct ModeCase {
  AdsMode mode;
  Names afterShow;
};

// The notifications of one show in each fault mode, from the call until the network has settled.
TEST(FakeAdMediationModesTest, EachModeAnswersAShowWithItsSequence) {
  // The part shared by the modes that play a video to its end. ShowFailed does not use it, since
  // no video opens there.
  const Names start = {"Opened", "Available:0", "Started", "Ended"};
  const auto with = [&](Names tail) {
    Names all = start;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  const std::vector<ModeCase> cases = {
      {AdsMode::Normal, with({"Rewarded:Skip", "Closed", "Available:1"})},
      {AdsMode::ClosedWithoutReward, with({"Closed", "Available:1"})},
      {AdsMode::RewardedAfterClosed, with({"Closed", "Available:1", "Rewarded:Skip"})},
      {AdsMode::RewardedTwice, with({"Rewarded:Skip", "Closed", "Available:1", "Rewarded:Skip"})},
      {AdsMode::ShowFailed, {"ShowFailed:520"}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(std::string(AdsModeName(c.mode)));
    test::SdkTestBed local;
    FakeAdMediation& localAds = local.sdks->Ads();
    localAds.SetMode(c.mode);
    test::SdkAdRecorder rec(localAds, local.sdks->Queue());
    // One frame delivers the first load. It is then cleared away, so the sequences hold just what
    // follows the show.
    local.RunFrames(1);
    ASSERT_TRUE(localAds.IsRewardedVideoAvailable());
    rec.Clear();
    rec.Show("Skip");
    EXPECT_TRUE(rec.Names().empty()) << "answered inside the call";
    local.RunSeconds(1.0 + 0.4 + 0.2);  // the video, the late reward, a margin within a flap
    EXPECT_EQ(rec.Names(), c.afterShow);
    EXPECT_EQ(rec.MisdeliveredCount(), 0);
    localAds.CheckAllVideosClosed();
    // GoogleTest evaluates the streamed message just when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(local.sdks->ContractViolations().empty()) << local.sdks->ContractViolations().front();
  }
}

TEST_F(FakeAdMediationTest, LateRewardComesAfterTheGracePeriodStartsEvenWithTimeFrozen) {
  ads.SetMode(AdsMode::RewardedAfterClosed);
  bed.RunFrames(1);
  Time::SetTimeScale(0.0f);
  recorder.Show("Unlock_Gift");
  bed.RunSeconds(2.0);
  const double closed = recorder.TimeOf("Closed");
  const double rewarded = recorder.TimeOf("Rewarded:Unlock_Gift");
  // A missing notification has the time -1, so this makes sure there was a Closed to measure from.
  ASSERT_GT(closed, 0.0);
  // One frame of slack, because delivery waits for a frame, plus a tiny amount for rounding.
  EXPECT_NEAR(rewarded - closed, 0.4, 1.0 / 60.0 + 1e-9);
}

TEST(FakeAdMediationModesTest, ClosingEarlyEndsTheVideoWithoutRewardInEveryMode) {
  for (AdsMode mode : {AdsMode::Normal, AdsMode::RewardedAfterClosed, AdsMode::ClosedWithoutReward,
                       AdsMode::RewardedTwice, AdsMode::Flapping}) {
    SCOPED_TRACE(std::string(AdsModeName(mode)));
    test::SdkTestBed bed;
    FakeAdMediation& ads = bed.sdks->Ads();
    ads.SetMode(mode);
    test::SdkAdRecorder recorder(ads, bed.sdks->Queue());
    bed.RunFrames(1);
    recorder.Clear();
    recorder.Show("Get_Coins_In_Shop");
    // Half of the 1 s video. The 0.8 s after closing covers the 0.4 s wait of a late reward, yet
    // the whole run of about 1.3 s stays under the 1.5 s of a flap, so one sequence fits every
    // mode listed.
    bed.RunSeconds(0.5);
    ads.CloseVideo();
    bed.RunSeconds(0.8);
    EXPECT_EQ(recorder.Names(), (Names{"Opened", "Available:0", "Started", "Closed", "Available:1"}));
    ASSERT_EQ(ads.Videos().size(), 1u);
    EXPECT_EQ(ads.Videos()[0].rewarded, 0);
    EXPECT_EQ(ads.Videos()[0].ended, 0);
  }
}

TEST_F(FakeAdMediationTest, PauseHoldsTheCountdown) {
  bed.RunFrames(1);
  recorder.Show("Skip");
  bed.RunSeconds(0.5);
  ads.OnApplicationPause(true);
  // Longer than the whole video, so a countdown that ran on during the pause would have ended it.
  bed.RunSeconds(5.0);
  EXPECT_EQ(recorder.TimeOf("Ended"), -1.0);
  ads.OnApplicationPause(false);
  const double resumed = Time::RealtimeSinceStartup();
  bed.RunSeconds(1.0);
  // Half a second had played before the pause, so half of the 1 s video is left. Two frames of
  // slack are allowed, one for each end of the measurement.
  EXPECT_NEAR(recorder.TimeOf("Ended") - resumed, 0.5, 2.0 / 60.0);
}

TEST_F(FakeAdMediationTest, NoFillNeverOffersAVideoAndAShowFails) {
  ads.SetMode(AdsMode::NoFill);
  bed.RunSeconds(3.0);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  recorder.Show("Bonus_Level");
  // The failure is queued like other answers and needs a frame to arrive.
  bed.RunFrames(1);
  EXPECT_EQ(recorder.Names(), (Names{"ShowFailed:509"}));
  // Callers ask first; a show nobody was offered is the caller's fault and is reported.
  ASSERT_EQ(bed.sdks->ContractViolations().size(), 1u);
  EXPECT_NE(bed.sdks->ContractViolations()[0].find("no video is available"), std::string::npos);
}

TEST_F(FakeAdMediationTest, SwitchingToNoFillWithdrawsTheLoadedVideo) {
  bed.RunFrames(1);
  ASSERT_TRUE(ads.IsRewardedVideoAvailable());
  ads.SetMode(AdsMode::NoFill);
  bed.RunFrames(1);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  ads.SetMode(AdsMode::Normal);
  bed.RunFrames(1);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  // Load, withdrawal and return, one entry for each change of state; a repeated value would mean a
  // notification without a change.
  EXPECT_EQ(ads.AvailabilityChanges(), (std::vector<bool>{true, false, true}));
}

TEST_F(FakeAdMediationTest, FlappingTurnsAvailabilityOnAndOff) {
  ads.SetMode(AdsMode::Flapping);
  // The toggles fall at about 1.5, 3.0, 4.5 and 6.0 s. 6.1 s is just past the fourth, and the
  // fifth would come at 7.5 s.
  bed.RunSeconds(6.1);
  // On at load, then a toggle every 1.5 s.
  EXPECT_EQ(ads.AvailabilityChanges(), (std::vector<bool>{true, false, true, false, true}));
  EXPECT_EQ(recorder.MisdeliveredCount(), 0);
}

TEST_F(FakeAdMediationTest, SecondShowWhileOneIsRunningFailsAndIsReported) {
  bed.RunFrames(1);
  recorder.Clear();
  recorder.Show("Skip");
  recorder.Show("Skip");
  bed.RunSeconds(1.5);
  const Names names = recorder.Names();
  // Guards the iterator arithmetic below, which would run past the end of a shorter list.
  ASSERT_GE(names.size(), 4u);
  // Just the first four names are compared: the refusal comes after the notifications of the first
  // show, whose ending follows later.
  EXPECT_EQ(Names(names.begin(), names.begin() + 4), (Names{"Opened", "Available:0", "Started", "ShowFailed:526"}));
  EXPECT_EQ(bed.sdks->ContractViolations().size(), 1u);
  // The refused show gets its own entry, so the two can be told apart: the first video still ends,
  // pays its reward and closes.
  ASSERT_EQ(ads.Videos().size(), 2u);
  EXPECT_EQ(ads.Videos()[0].closed, 1);
  EXPECT_EQ(ads.Videos()[0].rewarded, 1);
  EXPECT_EQ(ads.Videos()[1].showFailed, 1);
  EXPECT_EQ(ads.Videos()[1].opened, 0);
}

TEST_F(FakeAdMediationTest, CallOffTheMainThreadIsReported) {
  // Joined at once, so the other thread has finished before the violations are read.
  std::thread([this] { ads.IsRewardedVideoAvailable(); }).join();
  ASSERT_EQ(bed.sdks->ContractViolations().size(), 1u);
  EXPECT_NE(bed.sdks->ContractViolations()[0].find("off the main thread"), std::string::npos);
}

TEST_F(FakeAdMediationTest, CallsAreRecordedInOrder) {
  ads.SetNetworkStateTracking(true);
  // Loads the video; without this frame the query below would be recorded with false.
  bed.RunFrames(1);
  ads.IsRewardedVideoAvailable();
  ads.ShowRewardedVideo("Skip");
  EXPECT_EQ(ads.Calls(),
            (Names{"SetNetworkStateTracking true", "IsRewardedVideoAvailable -> true", "ShowRewardedVideo Skip"}));
  EXPECT_TRUE(ads.NetworkStateTracking());
}

}  // namespace
}  // namespace rs
