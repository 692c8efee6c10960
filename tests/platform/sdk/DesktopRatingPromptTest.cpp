/*
 * Checks when the desktop rating prompt closes and that the waiting callbacks run once. The
 * fixture delivers the prompt's queue from the engine's frame loop, so opening and closing take
 * effect when frames run and not inside the calls. With a dialog set, the prompt waits for Rate,
 * NotNow or the dialog's removal; without one it closes after a delay on real time.
 */
#include <gtest/gtest.h>

#include "platform/sdk/DesktopRatingPrompt.h"
#include "platform/sdk/DesktopSdks.h"
#include "support/SdkTestBed.h"

namespace rs {
namespace {

struct RecordingDialog : RatingPresenter {
  void Show() override { calls.push_back("Show"); }
  void Hide() override { calls.push_back("Hide"); }
  std::vector<std::string> calls;
};

class DesktopRatingPromptTest : public testing::Test, public EngineSystem {
 protected:
  DesktopRatingPromptTest() { engine.AddSystem(this); }
  ~DesktopRatingPromptTest() override { engine.RemoveSystem(this); }
  // Uses real time, so a prompt can close while the time scale is zero.
  void DeliverNotifications(Engine&) override { queue.Deliver(Time::RealtimeSinceStartup()); }

  Engine engine;
  NotificationQueue queue;
  // The second argument is the delay in seconds after which a prompt without a dialog closes by
  // itself.
  DesktopRatingPrompt prompt{queue, 1.0};
  RecordingDialog dialog;
};

// The second request comes while the prompt is up, so the dialog is shown once but both callbacks
// have to run. Five seconds is well past the 1 s delay, which must not apply while a dialog is
// drawn.
TEST_F(DesktopRatingPromptTest, DialogAnsweredWithStarsClosesOnceForEveryRequest) {
  prompt.SetPresenter(&dialog);
  int firstClosed = 0;
  int secondClosed = 0;
  prompt.Show([&] { ++firstClosed; });
  engine.RunFrames(1);
  prompt.Show([&] { ++secondClosed; });  // joins the open prompt
  engine.RunFrames(1);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"Show"}));
  test::RunSeconds(engine, 5.0);
  EXPECT_EQ(firstClosed + secondClosed, 0) << "a drawn dialog waits for the player";

  // The first press decides: 4 is kept although 5 follows before the next frame delivers the
  // close.
  prompt.Rate(4);
  EXPECT_EQ(firstClosed, 0) << "closed inside the button's call";
  prompt.Rate(5);  // a second press before the close is delivered changes nothing
  engine.RunFrames(1);
  EXPECT_EQ(firstClosed, 1);
  EXPECT_EQ(secondClosed, 1);
  EXPECT_EQ(prompt.LastRating(), 4);
  EXPECT_FALSE(prompt.Showing());
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"Show", "Hide"}));
}

TEST_F(DesktopRatingPromptTest, StarsOutsideOneToFiveAreIgnored) {
  prompt.SetPresenter(&dialog);
  int closed = 0;
  prompt.Show([&] { ++closed; });
  engine.RunFrames(1);
  // One value below the range, one above it and a negative one. The prompt must stay open and the
  // rating stay 0, so that NotNow still has something to close.
  for (int stars : {0, 6, -1}) prompt.Rate(stars);
  engine.RunFrames(2);
  EXPECT_EQ(closed, 0);
  prompt.NotNow();
  engine.RunFrames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(prompt.LastRating(), 0);
}

TEST_F(DesktopRatingPromptTest, WithoutADialogThePromptClosesByItselfWhileTimeIsFrozen) {
  int closed = 0;
  Time::SetTimeScale(0.0f);
  prompt.Show([&] { ++closed; });
  // With the delay at 1 s, the prompt is still open at 0.9 s and closed by 1.2 s.
  test::RunSeconds(engine, 0.9);
  EXPECT_EQ(closed, 0);
  test::RunSeconds(engine, 0.3);
  EXPECT_EQ(closed, 1);
}

TEST_F(DesktopRatingPromptTest, DialogTakenAwayWhileUpClosesThePrompt) {
  prompt.SetPresenter(&dialog);
  int closed = 0;
  prompt.Show([&] { ++closed; });
  engine.RunFrames(1);
  // Nobody could answer once the dialog is gone, so the prompt has to close. The dialog being
  // removed is still told to hide.
  prompt.SetPresenter(nullptr);
  engine.RunFrames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"Show", "Hide"}));
}

TEST_F(DesktopRatingPromptTest, CloseCallbackMayShowThePromptAgain) {
  int closes = 0;
  // A named std::function, so that the lambda can pass itself on. It is captured by reference and
  // must outlive the frames run below. The first close asks again and the second stops, which at 1
  // s each fits into the 3 s.
  std::function<void()> again = [&] {
    if (++closes < 2) prompt.Show(again);
  };
  prompt.Show(again);
  test::RunSeconds(engine, 3.0);
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(prompt.Showing());
}

}  // namespace
}  // namespace rs
