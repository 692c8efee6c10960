/*
 * Checks how SDK installations, fake and desktop, are reached through the static Sdks accessors
 * and driven by an engine's frames. Installing returns an owning handle: while it lives the
 * accessors lead to its services, and destroying it uninstalls them. Tests call a service, run
 * simulated frames and then look at the counters, files or journal lines that result. Two of them
 * count heap allocations across a rewarded video.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/AllocationCounter.h"
#include "platform/sdk/DesktopSdks.h"
#include "platform/sdk/Sdks.h"
#include "support/SdkTestBed.h"

namespace rs {
namespace {

TEST(SdksTest, InstallationIsReachedThroughSdksUntilItIsDestroyed) {
  // Declared outside the inner scope so that it outlives the installation and can run frames after
  // that is gone.
  Engine engine;
  EXPECT_FALSE(Sdks::Installed());
  {
    auto fakes = InstallFakeSdks(engine);
    EXPECT_TRUE(Sdks::Installed());
    EXPECT_EQ(&Sdks::Publisher(), &fakes->Publisher());
    EXPECT_EQ(&Sdks::AdMediation(), &fakes->Ads());
    EXPECT_EQ(&Sdks::Analytics(), &fakes->Analytics());
    EXPECT_EQ(&Sdks::Haptics(), &fakes->Haptics());
    EXPECT_EQ(&Sdks::Rating(), &fakes->Rating());
    EXPECT_EQ(Sdks::InGameAds(), nullptr) << "the game has no in-game advertising by default";
  }
  EXPECT_FALSE(Sdks::Installed());
  engine.RunFrames(2);  // the engine no longer calls the destroyed system
}

TEST(SdksTest, NotificationsComeFromTheEnginesFrameLoop) {
  test::SdkTestBed bed;
  int ready = 0;
  Sdks::Publisher().Ready().Subscribe([&] { ++ready; });
  Sdks::Publisher().Initialize();
  bed.sdks->DeliverNow();  // tests may also let the SDK answer at once
  EXPECT_EQ(ready, 1);
  bool rated = false;
  Sdks::Rating().Show([&] { rated = true; });
  bed.RunFrames(1);
  EXPECT_TRUE(rated);
  EXPECT_EQ(bed.sdks->Rating().ClosesDelivered(), 1);
  EXPECT_TRUE(bed.sdks->ContractViolations().empty());
}

TEST(SdksTest, DesktopInstallationPutsTheEventFileBesideThePreferences) {
  const std::string folder = testing::TempDir() + "rs_sdks_desktop";
  // Clears what an earlier run may have left, so the file found at the end was made by this one.
  // The folder itself is now missing too, and the desktop analytics have to create it.
  std::filesystem::remove_all(folder);
  SdkOptions options;
  // Keeps the folder and changes the file name: prefs.sqlite gives events.sqlite next to it.
  options.analyticsDbPath = EventsPathBeside(folder + "/prefs.sqlite");
  EXPECT_EQ(options.analyticsDbPath, folder + "/events.sqlite");
  Engine engine;
  {
    auto sdks = InstallDesktopSdks(options, engine);
    EXPECT_TRUE(sdks->AnalyticsError().empty()) << sdks->AnalyticsError();
    Sdks::Analytics().DesignEvent("SkinSelected", 1.0f);
    EXPECT_EQ(Sdks::Haptics().IsSupported(), options.hapticsSupported);
  }
  EXPECT_TRUE(std::filesystem::exists(folder + "/events.sqlite"));
  std::filesystem::remove_all(folder);
}

TEST(SdksTest, FramesAllocateNothingWhileAVideoCountsDown) {
  // With counting off the counter would not move, and the comparison below would pass without
  // proving anything.
  ASSERT_TRUE(AllocationCounter::Enabled());
  Engine engine;
  SdkOptions options;
  options.analyticsDbPath = testing::TempDir() + "rs_sdks_alloc/events.sqlite";
  auto sdks = InstallDesktopSdks(options, engine);
  Sdks::Publisher().Initialize();
  // Long enough in simulated time for the publisher to start and the first video to load; the next
  // line relies on it.
  test::RunSeconds(engine, 1.5);
  ASSERT_TRUE(Sdks::AdMediation().IsRewardedVideoAvailable());
  Sdks::AdMediation().ShowRewardedVideo("Skip");
  // Lets the one-off allocations of showing a video happen before the count is taken.
  test::RunSeconds(engine, 0.5);
  const uint64_t before = AllocationCounter::Count();
  test::RunSeconds(engine, 3.0);
  EXPECT_EQ(AllocationCounter::Count(), before);
  // Confirms that the measured three seconds lay inside the countdown. A video that had already
  // closed would make the result say nothing about it.
  EXPECT_TRUE(sdks->Ads().VideoShowing());
  // The installation goes before the folder, so its event file is no longer in use when it is
  // deleted.
  sdks.reset();
  std::filesystem::remove_all(testing::TempDir() + "rs_sdks_alloc");
}

// A whole video, from the show to the close and the next load, allocates nothing once one has
// played, with a placement name too long to be a short string.
TEST(SdksTest, AWholeVideoAllocatesNothingOnceOneHasPlayed) {
  ASSERT_TRUE(AllocationCounter::Enabled());
  Engine engine;
  SdkOptions options;
  options.analyticsDbPath = testing::TempDir() + "rs_sdks_video/events.sqlite";
  auto sdks = InstallDesktopSdks(options, engine);
  // Twenty characters, more than the 15 that libstdc++ keeps inside a std::string, so copying it
  // into a new string would show in the count.
  constexpr const char* kPlacement = "Extra_Coins_LevelWin";
  int rewards = 0;
  bool named = true;
  Sdks::AdMediation().Rewarded().Subscribe([&](const AdPlacement& placement) {
    ++rewards;
    // Once false it stays false, so one wrongly named reward is enough to fail the check at the
    // end.
    named = named && placement.name == kPlacement;
  });
  Sdks::Publisher().Initialize();
  test::RunSeconds(engine, 1.5);
  uint64_t made = 0;
  for (int video = 0; video < 2; ++video) {
    ASSERT_TRUE(Sdks::AdMediation().IsRewardedVideoAvailable()) << video;
    const uint64_t before = AllocationCounter::Count();
    Sdks::AdMediation().ShowRewardedVideo(kPlacement);
    test::RunSeconds(engine, 8.0);  // the video, its close and the next load
    // Overwritten in each round, so the check after the loop sees the second video alone. The
    // first may still allocate.
    made = AllocationCounter::Count() - before;
    EXPECT_FALSE(sdks->Ads().VideoShowing()) << video;
  }
  EXPECT_EQ(made, 0u) << "allocations of the second video";
  EXPECT_EQ(rewards, 2);
  EXPECT_TRUE(named) << "each reward names the video's placement";
  sdks.reset();
  std::filesystem::remove_all(testing::TempDir() + "rs_sdks_video");
}

// An owner has to be an Object, the type whose lifetime the billboard service can follow.
class BillboardOwner : public Object {};

TEST(SdksTest, InGameAdsReachOnlyLiveBillboardsOfTheirSlot) {
  test::SdkTestBed bed;
  // Needed first: Sdks::InGameAds() is null until in-game ads are enabled, and the calls below go
  // through that pointer.
  FakeInGameAdService& service = bed.sdks->EnableInGameAds();
  ASSERT_EQ(Sdks::InGameAds(), &service);
  int shownA = 0, hiddenA = 0, shownB = 0, shownGone = 0;
  auto gone = std::make_unique<BillboardOwner>();
  Sdks::InGameAds()->AttachBillboard(
      "a", [&] { ++shownA; }, [&] { ++hiddenA; });
  Sdks::InGameAds()->AttachBillboard("b", [&] { ++shownB; }, {});
  Sdks::InGameAds()->AttachBillboard(
      "a", [&] { ++shownGone; }, {}, gone.get());
  // Destroyed after attaching and before any ad is shown, so its callback must be skipped although
  // slot "a" matches.
  gone.reset();
  service.ShowAd("a");
  service.ShowAd("a");
  service.HideAd("a");
  EXPECT_EQ(shownA, 0) << "delivered inside the call";
  bed.RunFrames(1);
  // Two shows in a row are delivered as two notifications and are not merged into one.
  EXPECT_EQ(shownA, 2);
  EXPECT_EQ(hiddenA, 1);
  EXPECT_EQ(shownB, 0);
  EXPECT_EQ(shownGone, 0);
  // Three were attached, and the one whose owner died is no longer counted.
  EXPECT_EQ(service.BillboardCount(), 2);
}

TEST(SdksTest, HapticsAreJournaledWithTheirArguments) {
  test::SdkJournalCapture capture;
  test::SdkTestBed bed;
  bed.sdks->Haptics().SetSupported(false);
  EXPECT_FALSE(Sdks::Haptics().IsSupported());
  Sdks::Haptics().PlayOneShot(HapticKind::Failure);
  Sdks::Haptics().StartContinuous(ContinuousHapticDef{1.0f, 0.0f, 10.0f});
  Sdks::Haptics().StopContinuous();
  const auto lines = capture.Lines();
  // The IsSupported query writes a line of its own, with its result, ahead of the three haptic
  // calls. SetSupported is a test control and writes none.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["args"]["result"], false);
  EXPECT_EQ(lines[1]["args"]["kind"], "Failure");
  EXPECT_EQ(lines[2]["name"], "StartContinuous");
  EXPECT_EQ(lines[2]["args"]["duration"], 10.0);
  EXPECT_EQ(lines[3]["name"], "StopContinuous");
  for (const auto& line : lines) EXPECT_EQ(line["source"], "haptics");
  // The request is recorded even though the device is set as unsupported.
  EXPECT_EQ(bed.sdks->Haptics().OneShots(), (std::vector<HapticKind>{HapticKind::Failure}));
  EXPECT_FALSE(bed.sdks->Haptics().ContinuousRunning());
}

}  // namespace
}  // namespace rs
