/*
 * Shows rewarded videos through the desktop SDKs on a headless engine and compares the
 * notifications that reach a recorder with expected sequences of names. The fixture installs the
 * SDKs and connects the recorder to their ads and queue; a test then waits for a load, shows a
 * video and runs the engine while time passes. With an overlay set, a finished video stays up
 * until CloseVideo, while without one it closes by itself; a viewer setting other than Player
 * answers in the player's place. The tests outside the fixture cover parsing of mode and viewer
 * names.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdk/DesktopAdMediation.h"
#include "platform/sdk/DesktopSdks.h"
#include "support/SdkAdRecorder.h"
#include "support/SdkTestBed.h"

namespace rs {
namespace {

using Names = std::vector<std::string>;

// Logs Show and Hide in order but not Update, which arrives again and again during a countdown.
// The updates are boiled down to fields instead, so a test can compare the call list exactly.
struct RecordingOverlay : AdOverlayPresenter {
  void Show(std::string_view placement, double secondsLeft) override {
    calls.push_back("Show " + std::string(placement));
    shownWith = secondsLeft;
  }
  void Update(double secondsLeft) override {
    // The first update has nothing before it to compare with: lastUpdate still holds -1, so a
    // first value of 5 would wrongly count as a rise.
    if (secondsLeft > lastUpdate && updates > 0) countdownRose = true;
    lastUpdate = secondsLeft;
    ++updates;
  }
  void Hide() override { calls.push_back("Hide"); }

  Names calls;
  // Here and in lastUpdate, -1 marks that no value has come in yet, since a countdown does not go
  // below 0.
  double shownWith = -1.0;
  double lastUpdate = -1.0;
  int updates = 0;
  bool countdownRose = false;
};

class DesktopAdMediationTest : public testing::Test {
 protected:
  DesktopAdMediationTest() {
    options.headless = true;
    options.analyticsDbPath = dbPath;
    sdks = InstallDesktopSdks(options, engine);
    recorder = std::make_unique<test::SdkAdRecorder>(sdks->Ads(), sdks->Queue());
  }
  ~DesktopAdMediationTest() override {
    // The recorder was built on the ads and queue of the SDKs, so it goes before them. The SDKs go
    // before the files are removed, because some platforms refuse to delete a file that is still
    // open.
    recorder.reset();
    sdks.reset();
    std::filesystem::remove_all(dbPath + "-dir");
    std::filesystem::remove(dbPath);
    // SQLite keeps these two side files next to the database in write-ahead mode.
    std::filesystem::remove(dbPath + "-wal");
    std::filesystem::remove(dbPath + "-shm");
  }

  /// Waits for the first video to load, then shows one.
  void LoadAndShow(const std::string& placement) {
    test::RunSeconds(engine, options.adTiming.loadSeconds + 0.05);
    // A failed ASSERT leaves just this helper, so the calling test goes on and may report further
    // failures.
    ASSERT_TRUE(sdks->Ads().IsRewardedVideoAvailable());
    // Drops the notification of the load, so that the recorded sequence starts with the show
    // itself.
    recorder->Clear();
    recorder->Show(placement);
  }

  std::string dbPath = testing::TempDir() + "desktop_ads_events.sqlite";
  SdkOptions options;
  Engine engine;
  std::unique_ptr<DesktopSdks> sdks;
  std::unique_ptr<test::SdkAdRecorder> recorder;
};

// Time is frozen after the show, so a video counted on scaled time would not end. At 4.9 s it must
// still be running and at 5.1 s it must be over, which brackets its length. Nobody calls
// CloseVideo here, yet Closed is expected.
TEST_F(DesktopAdMediationTest, WithoutAnOverlayTheVideoRunsOnTheClockWhileTimeIsFrozen) {
  LoadAndShow("Skip");
  Time::SetTimeScale(0.0f);
  test::RunSeconds(engine, 4.9);
  EXPECT_EQ(recorder->TimeOf("Ended"), -1.0);
  test::RunSeconds(engine, 0.2);
  EXPECT_EQ(recorder->Names(), (Names{"Opened", "Available:0", "Started", "Ended", "Rewarded:Skip", "Closed"}));
  EXPECT_NEAR(recorder->TimeOf("Ended") - recorder->TimeOf("Opened"), options.adTiming.videoSeconds, 1.0 / 30.0);
  EXPECT_EQ(recorder->MisdeliveredCount(), 0);
}

TEST_F(DesktopAdMediationTest, OverlayCountsDownThenWaitsForTheCloseButton) {
  RecordingOverlay overlay;
  sdks->Ads().SetPresenter(&overlay);
  LoadAndShow("Extra_Coins_LevelWin");
  // Runs well past the end of the video, so that a Closed or Hide sent without the button would
  // show up in the lists below.
  test::RunSeconds(engine, 8.0);
  EXPECT_EQ(overlay.calls, (Names{"Show Extra_Coins_LevelWin"}));
  EXPECT_DOUBLE_EQ(overlay.shownWith, options.adTiming.videoSeconds);
  // Exactly 0 is expected, not a small negative left over from the last frame.
  EXPECT_EQ(overlay.lastUpdate, 0.0);
  EXPECT_FALSE(overlay.countdownRose);
  EXPECT_EQ(recorder->Names(), (Names{"Opened", "Available:0", "Started", "Ended", "Rewarded:Extra_Coins_LevelWin"}));

  // The call itself must not deliver Closed; that arrives with the next frame, so code behind the
  // button is not re-entered by its own callback.
  sdks->Ads().CloseVideo();
  EXPECT_EQ(recorder->Names().back(), "Rewarded:Extra_Coins_LevelWin") << "closed inside the button's call";
  engine.RunFrames(1);
  EXPECT_EQ(recorder->Names().back(), "Closed");
  EXPECT_EQ(overlay.calls.back(), "Hide");
}

TEST_F(DesktopAdMediationTest, ClosingBeforeTheEndGivesNoReward) {
  RecordingOverlay overlay;
  sdks->Ads().SetPresenter(&overlay);
  LoadAndShow("Accelerate_Prize");
  test::RunSeconds(engine, 2.0);
  sdks->Ads().CloseVideo();
  // Five more seconds take the run past the point where the video would have ended, so a late
  // Ended or Rewarded would be caught. Available:1 is the next video having loaded.
  test::RunSeconds(engine, 5.0);
  EXPECT_EQ(recorder->Names(), (Names{"Opened", "Available:0", "Started", "Closed", "Available:1"}));
  EXPECT_EQ(overlay.calls, (Names{"Show Accelerate_Prize", "Hide"}));
}

// At 5.5 s the video is over and waits for its close button. Without the overlay there is no
// button left to press, so the video has to close by itself.
TEST_F(DesktopAdMediationTest, OverlayRemovedAtTheEndCardClosesTheVideo) {
  RecordingOverlay overlay;
  sdks->Ads().SetPresenter(&overlay);
  LoadAndShow("Skip");
  test::RunSeconds(engine, 5.5);
  sdks->Ads().SetPresenter(nullptr);
  engine.RunFrames(2);
  EXPECT_EQ(recorder->Names().back(), "Closed");
  EXPECT_FALSE(sdks->Ads().VideoShowing());
}

// `--videos accept|decline` answers for the player: over the overlay too, and whatever the mode.
TEST_F(DesktopAdMediationTest, AViewerWhoAcceptsWatchesToTheEndAndOneWhoDeclinesClosesAtOnce) {
  struct Case {
    AdViewer viewer;
    AdsMode mode;
    Names sequence;
  };
  // The Accept rows differ in whether and when the reward comes. The Decline rows are identical,
  // because a video left early does not reach its end and so earns nothing in these modes.
  const Case cases[] = {
      {AdViewer::Accept, AdsMode::Normal, {"Opened", "Available:0", "Started", "Ended", "Rewarded:Skip", "Closed"}},
      {AdViewer::Accept, AdsMode::RewardedAfterClosed, {"Opened", "Available:0", "Started", "Ended", "Closed", "Rewarded:Skip"}},
      {AdViewer::Accept, AdsMode::ClosedWithoutReward, {"Opened", "Available:0", "Started", "Ended", "Closed"}},
      {AdViewer::Decline, AdsMode::Normal, {"Opened", "Available:0", "Started", "Closed"}},
      {AdViewer::Decline, AdsMode::RewardedTwice, {"Opened", "Available:0", "Started", "Closed"}},
      {AdViewer::Decline, AdsMode::RewardedAfterClosed, {"Opened", "Available:0", "Started", "Closed"}},
  };
  RecordingOverlay overlay;
  sdks->Ads().SetPresenter(&overlay);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdViewerName(c.viewer)) + " / " + std::string(AdsModeName(c.mode)));
    sdks->Ads().SetMode(c.mode);
    sdks->Ads().SetViewer(c.viewer);
    LoadAndShow("Skip");
    const double shownAt = Time::RealtimeSinceStartup();
    // Declining needs just a moment, while accepting gets the whole video plus one second, which
    // leaves room for a reward that comes after Closed.
    test::RunSeconds(engine, c.viewer == AdViewer::Decline ? 0.2 : options.adTiming.videoSeconds + 1.0);
    Names names = recorder->Names();
    // The next video may load within the time run, at a point that depends on the mode and its
    // timing. Taking that notification out leaves the order of the others to compare.
    std::erase(names, "Available:1");
    EXPECT_EQ(names, c.sequence);
    EXPECT_FALSE(sdks->Ads().VideoShowing()) << "nobody had to press the close button";
    if (c.viewer == AdViewer::Decline) {
      EXPECT_LT(recorder->TimeOf("Closed") - shownAt, 0.1);
    }
    // Lets the following video load before the next case changes the mode.
    test::RunSeconds(engine, options.adTiming.loadSeconds + 0.1);
  }
}

TEST(AdsModeTest, VideoAnswersParseAndUnknownOnesAreRefused) {
  // Starts on a value that neither parse should give, so a parser that reported success without
  // writing its result would be caught.
  AdViewer viewer = AdViewer::Player;
  std::string error;
  ASSERT_TRUE(ParseAdViewer("accept", viewer, error));
  EXPECT_EQ(viewer, AdViewer::Accept);
  ASSERT_TRUE(ParseAdViewer("decline", viewer, error));
  EXPECT_EQ(viewer, AdViewer::Decline);
  EXPECT_FALSE(ParseAdViewer("yes", viewer, error));
  EXPECT_NE(error.find("accept or decline"), std::string::npos) << error;
}

TEST_F(DesktopAdMediationTest, CyclingModesWalksEveryModeAndWraps) {
  std::vector<AdsMode> seen;
  // The first call already moves on from Normal to NoFill, so Normal comes last, as the seventh
  // result, and proves the wrap. A new mode changes both the count and the list.
  for (int i = 0; i < 7; ++i) seen.push_back(sdks->CycleAdsMode());
  EXPECT_EQ(seen, (std::vector<AdsMode>{AdsMode::NoFill, AdsMode::ShowFailed, AdsMode::RewardedAfterClosed,
                                        AdsMode::ClosedWithoutReward, AdsMode::RewardedTwice, AdsMode::Flapping,
                                        AdsMode::Normal}));
}

TEST(AdsModeTest, NamesParseBackAndUnknownNamesListTheValidOnes) {
  // Follows NextAdsMode until it is back at Normal, so a mode added to the cycle is tested without
  // an edit here. The loop relies on the cycle returning to Normal.
  for (AdsMode mode = AdsMode::Normal;;) {
    AdsMode parsed = AdsMode::Flapping;
    std::string error;
    ASSERT_TRUE(ParseAdsMode(AdsModeName(mode), parsed, error)) << error;
    EXPECT_EQ(parsed, mode);
    mode = NextAdsMode(mode);
    if (mode == AdsMode::Normal) break;
  }
  AdsMode mode = AdsMode::Normal;
  std::string error;
  // The name lacks its hyphen. The message has to quote what was typed and also give the valid
  // spelling.
  EXPECT_FALSE(ParseAdsMode("nofill", mode, error));
  EXPECT_NE(error.find("no-fill"), std::string::npos) << error;
  EXPECT_NE(error.find("'nofill'"), std::string::npos) << error;
}

}  // namespace
}  // namespace rs
