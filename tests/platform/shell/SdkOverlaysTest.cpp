/*
 * Drives the simulated ad video and rating dialog on the desktop SDKs through real engine frames
 * and taps. The fixture installs the SDKs, hangs a recorder on their ads and queue, and attaches
 * the overlays as an engine system; tests then show something, let time run, tap, and compare the
 * recorded events with what is on screen. Loading, playing and closing take engine time, so each
 * step needs its seconds or frames to pass before the next check.
 */
#include "platform/shell/SdkOverlays.h"

#include "platform/scene/Time.h"
#include "platform/sdk/DesktopSdks.h"
#include "platform/sdk/FakeSdks.h"
#include "support/OverlayTaps.h"
#include "support/SdkAdRecorder.h"
#include "support/SdkTestBed.h"
#include "support/ShellUiFixture.h"

namespace rs {
namespace {

// The desktop SDKs as a windowed run installs them, with the interface system and the screens.
class SdkOverlaysTest : public test::ShellUiFixture {
 protected:
  SdkOverlaysTest() {
    // No browser or rumble device; the screens need only a presenter, which Attach sets.
    options_.headless = true;
    sdks_ = InstallDesktopSdks(options_, engine_);
    recorder_ = std::make_unique<test::SdkAdRecorder>(sdks_->Ads(), sdks_->Queue());
    EXPECT_TRUE(overlays_.Attach(engine_));
    engine_.AddSystem(&overlays_);
    Frame();
  }
  ~SdkOverlaysTest() override {
    engine_.RemoveSystem(&overlays_);
    overlays_.Detach();
    // The recorder was built on the ads and queue of the SDKs, so it goes before them. The time
    // scale is global and one test sets it to zero, hence the reset below.
    recorder_.reset();
    sdks_.reset();
    Time::SetTimeScale(1.0f);
  }

  void ShowVideo() {
    // The small extra carries the clock past the load time, as a video is not available before
    // that.
    test::RunSeconds(engine_, options_.adTiming.loadSeconds + 0.05);
    ASSERT_TRUE(sdks_->Ads().IsRewardedVideoAvailable());
    recorder_->Show("DoubleCoins");
    Frame();
    ASSERT_TRUE(overlays_.Video()->Showing());
  }
  void PressClose() { Tap(test::CanvasCenter(*overlays_.Video()->CloseButton())); }
  // A negative time means the event was never recorded; one recorded at exactly zero still counts.
  bool Has(const std::string& name) const { return recorder_->TimeOf(name) >= 0.0; }

  SdkOptions options_;
  std::unique_ptr<DesktopSdks> sdks_;
  std::unique_ptr<test::SdkAdRecorder> recorder_;
  SdkOverlays overlays_;
};

TEST_F(SdkOverlaysTest, ClosingTheVideoEarlyWhilePausedGivesNoReward) {
  ShowVideo();
  // The game pauses itself while the video plays; the countdown runs on regardless.
  Time::SetTimeScale(0.0f);
  test::RunSeconds(engine_, 2.0);
  EXPECT_EQ(overlays_.Video()->CountdownText(), "Reward in 3");
  PressClose();
  test::RunSeconds(engine_, 1.0);
  EXPECT_TRUE(Has("Closed"));
  EXPECT_FALSE(Has("Rewarded:DoubleCoins"));
  EXPECT_FALSE(overlays_.Video()->Showing());
  EXPECT_FALSE(overlays_.Showing());
}

TEST_F(SdkOverlaysTest, AWatchedVideoWaitsForTheCloseButtonThenRewards) {
  ShowVideo();
  // Two seconds past the end is longer than a video without a presenter needs to end by itself, as
  // the detaching test shows, so one still open here is truly waiting for the button.
  test::RunSeconds(engine_, options_.adTiming.videoSeconds + 2.0);
  EXPECT_TRUE(overlays_.Video()->Showing()) << "the end card closed by itself";
  EXPECT_FALSE(Has("Closed"));
  PressClose();
  test::RunSeconds(engine_, 1.0);
  EXPECT_TRUE(Has("Rewarded:DoubleCoins"));
  EXPECT_TRUE(Has("Closed"));
  EXPECT_FALSE(overlays_.Video()->Showing());
}

TEST_F(SdkOverlaysTest, ADragBegunBeforeTheVideoStopsSteeringWhileItShows) {
  test::RunSeconds(engine_, options_.adTiming.loadSeconds + 0.05);
  input_.PointerDown(Pixels({621, 600}));
  Frame();
  ASSERT_TRUE(Input::PointerHeld());
  recorder_->Show("Skip");
  Frame();
  EXPECT_FALSE(Input::PointerHeld());
  // The finger was never lifted. Moving it must not revive the drag that the video took over.
  input_.PointerMove(Pixels({700, 600}));
  Frame();
  EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(SdkOverlaysTest, TheRatingDialogAnswersWithTheStarsTapped) {
  int closed = 0;
  Sdks::Rating().Show([&closed] { ++closed; });
  // It opens when the prompt's notification is delivered, and is laid out on the next frame.
  Frame();
  Frame();
  ASSERT_TRUE(overlays_.Dialog()->Showing());
  // Star takes the rating itself, not an index from zero: tapping Star(4) gives a rating of 4.
  Tap(test::CanvasCenter(*overlays_.Dialog()->Star(4)));
  test::RunSeconds(engine_, 0.5);
  EXPECT_EQ(sdks_->Rating().LastRating(), 4);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(overlays_.Dialog()->Showing());

  Sdks::Rating().Show([&closed] { ++closed; });
  Frame();
  Frame();
  Tap(test::CanvasCenter(*overlays_.Dialog()->NotNowButton()));
  test::RunSeconds(engine_, 0.5);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(sdks_->Rating().LastRating(), 4) << "Not now changed the rating";
}

TEST_F(SdkOverlaysTest, DetachingHandsTheVideoBackToTheClockAndIsSafeOnceTheSdksAreGone) {
  ShowVideo();
  overlays_.Detach();
  EXPECT_EQ(sdks_->Ads().Presenter(), nullptr);
  // With nobody to press the close button, the video ends by itself.
  test::RunSeconds(engine_, options_.adTiming.videoSeconds + 1.0);
  EXPECT_TRUE(Has("Closed"));
  sdks_.reset();
  // Detaching a second time, now with the SDKs destroyed, must not reach into them. The fixture's
  // destructor detaches once more after this.
  overlays_.Detach();
  EXPECT_EQ(SdkOverlays::InstalledDesktopAds(), nullptr);
}

TEST(SdkOverlaysWithoutDesktopSdks, BuildNothingForTestDoubles) {
  Engine engine;
  auto fakes = InstallFakeSdks(engine);
  SdkOverlays overlays;
  EXPECT_FALSE(overlays.Attach(engine));
  EXPECT_EQ(overlays.Video(), nullptr);
  EXPECT_EQ(overlays.Dialog(), nullptr);
}

}  // namespace
}  // namespace rs
