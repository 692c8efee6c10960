/*
 * Tests the star rating dialog by pressing on it and counting what comes out: ratings, refusals
 * and clicks on a game button that fills the screen behind it. The constructor shows the dialog
 * and runs one frame, so each case starts with it laid out and ready for presses.
 */
#include "platform/ui/RatingDialog.h"

#include "support/OverlayTaps.h"
#include "support/ShellUiFixture.h"

namespace rs {
namespace {

class RatingDialogTest : public test::ShellUiFixture {
 protected:
  RatingDialogTest() {
    // A game button filling the screen: any press that leaks through the dialog clicks it.
    gameButton_ = MakeButton("Game", {621, 1344}, {1242, 2688});
    gameButton_->onClick = [this] { ++gameClicks_; };
    dialog_ = RatingDialog::Create(GetScene());
    dialog_->onRate = [this](int stars) { rated_.push_back(stars); };
    dialog_->onNotNow = [this] { ++notNow_; };
    dialog_->Show();
    Frame();
  }

  Button* gameButton_ = nullptr;
  RatingDialog* dialog_ = nullptr;
  std::vector<int> rated_;
  int notNow_ = 0;
  int gameClicks_ = 0;
};

TEST_F(RatingDialogTest, EachStarRatesItsCountAndPressingLightsTheRowUpToIt) {
  for (int stars = 1; stars <= RatingDialog::kStars; ++stars) {
    const Vec2 at = test::CanvasCenter(*dialog_->Star(stars));
    Press(at);
    // The row lights up on the press, before the release that sends the rating: pressing star 3
    // lights 3.
    EXPECT_EQ(dialog_->LitStars(), stars);
    Release(at);
  }
  EXPECT_EQ(rated_, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(notNow_, 0);
  EXPECT_EQ(gameClicks_, 0);
}

TEST_F(RatingDialogTest, DraggingOffAStarRatesNothingAndPutsTheLightsOut) {
  Press(test::CanvasCenter(*dialog_->Star(3)));
  // The press began on a star but ends off it, so it counts as taken back.
  Release({40, 40});
  EXPECT_TRUE(rated_.empty());
  EXPECT_EQ(dialog_->LitStars(), 0);
}

TEST_F(RatingDialogTest, NotNowAnswersAndPressesBesideTheCardStayOffTheGame) {
  Tap({40, 40});
  Tap({1200, 2600});
  EXPECT_EQ(gameClicks_, 0);
  EXPECT_EQ(notNow_, 0);
  Tap(test::CanvasCenter(*dialog_->NotNowButton()));
  EXPECT_EQ(notNow_, 1);
  EXPECT_TRUE(rated_.empty());

  dialog_->Hide();
  // Runs a frame with the dialog hidden before the next tap.
  Frame();
  Tap({40, 40});
  EXPECT_EQ(gameClicks_, 1) << "the hidden dialog still takes presses";
}

}  // namespace
}  // namespace rs
