/*
 * Tests the overlay that plays a rewarded video: its countdown text, the fit of its end card, its
 * hold on presses and its motion while the game is paused. The fixture puts a game button under
 * the overlay and counts game clicks and close requests, so a press that gets through shows up as
 * a number. The overlay must be shown and a frame run before presses are aimed at it.
 */
#include "platform/ui/AdVideoOverlay.h"

#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/UiDrawList.h"
#include "support/OverlayTaps.h"
#include "support/ShellUiFixture.h"

namespace rs {
namespace {

class AdVideoOverlayTest : public test::ShellUiFixture {
 protected:
  AdVideoOverlayTest() {
    // A game button right in the middle of the screen, under the video.
    gameButton_ = MakeButton("Game", kMiddle, {600, 600});
    gameButton_->onClick = [this] { ++gameClicks_; };
    overlay_ = AdVideoOverlay::Create(GetScene());
    overlay_->onClose = [this] { ++closes_; };
    Frame();
  }
  // The time scale is shared by the whole process, so a case that pauses the game must not leave
  // the next one paused.
  ~AdVideoOverlayTest() override { Time::SetTimeScale(1.0f); }

  // Colours of the whole video, to see it move.
  std::vector<ColorRGBA> VideoColours() const {
    std::vector<Image*> images;
    overlay_->Owner().GetComponentsInChildren<Image>(images);
    std::vector<ColorRGBA> colours;
    for (const Image* image : images) colours.push_back(image->Color());
    return colours;
  }

  // Canvas units: half of the 1242 x 2688 reference screen.
  static constexpr Vec2 kMiddle{621, 1344};
  Button* gameButton_ = nullptr;
  AdVideoOverlay* overlay_ = nullptr;
  int gameClicks_ = 0;
  int closes_ = 0;
};

TEST_F(AdVideoOverlayTest, CountsDownInWholeSecondsRoundedUpThenShowsTheEndCard) {
  EXPECT_FALSE(overlay_->Showing());
  overlay_->Show("DoubleCoins", 5.0);
  EXPECT_TRUE(overlay_->Showing());
  const struct {
    double secondsLeft;
    // Rounding up keeps a number on screen until the time is really over: 4.2 reads 5 and 0.3
    // still reads 1. Zero and anything below it give the end text, so a late update does no harm.
    const char* text;
  } cases[] = {{5.0, "Reward in 5"}, {4.2, "Reward in 5"}, {4.0, "Reward in 4"}, {0.3, "Reward in 1"},
               {0.0, "Reward ready: close the video"}, {-0.5, "Reward ready: close the video"}};
  for (const auto& c : cases) {
    overlay_->SetSecondsLeft(c.secondsLeft);
    EXPECT_EQ(overlay_->CountdownText(), c.text) << c.secondsLeft << " s left";
  }
  overlay_->Hide();
  EXPECT_FALSE(overlay_->Showing());
}

TEST_F(AdVideoOverlayTest, TheEndCardFitsItsPillOnAPhoneScreen) {
  overlay_->Show("DoubleCoins", 0.0);
  ASSERT_EQ(overlay_->CountdownText(), "Reward ready: close the video");
  TextRasterizer text;
  std::string error;
  ASSERT_TRUE(text.Init("", error)) << error;
  std::vector<uint8_t> scratch;
  UiDrawList list;
  // A screen narrower than the reference: the scale is 540 / 1242, about 0.43, so the text has far
  // fewer pixels to fit in.
  list.Build(540, 1170);
  int checked = 0;
  for (const UiDrawItem& item : list.Items()) {
    if (item.label == nullptr || item.label->text != overlay_->CountdownText()) continue;
    const float scale = item.canvas->Scale();
    const Vec2 box = item.rect->LocalRect().size * scale;
    // Font sizes and the box are in canvas units and the rasterizer works in pixels, so both are
    // multiplied by the canvas scale first.
    const int size = text.FitPixelSize(item.label->text, static_cast<int>(item.label->fontSize * scale),
                                       static_cast<int>(item.label->minFontSize * scale), 0, static_cast<int>(box.x),
                                       static_cast<int>(box.y), scratch);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(text.Rasterize(item.label->text, size, 0, scratch, width, height));
    EXPECT_LE(width, box.x);
    EXPECT_LE(height, box.y);
    ++checked;
  }
  // Without this the case would pass when the caption was not drawn at all.
  EXPECT_EQ(checked, 1);
}

TEST_F(AdVideoOverlayTest, TakesEveryPressWhileShownAndOnlyTheCloseButtonAnswers) {
  // Proves that the button can be reached, so that its silence later is due to the overlay.
  Tap(kMiddle);
  ASSERT_EQ(gameClicks_, 1) << "the game button works while the video is hidden";

  overlay_->Show("Skip", 5.0);
  Frame();
  Press(kMiddle);
  EXPECT_TRUE(Input::Pointer().capturedByUi);
  // The game must not see the press at all, not just miss the click on its button.
  EXPECT_FALSE(Input::PointerPressed());
  Release(kMiddle);
  EXPECT_EQ(gameClicks_, 1) << "a press on the video reached the game";
  EXPECT_EQ(closes_, 0);

  Tap(test::CanvasCenter(*overlay_->CloseButton()));
  EXPECT_EQ(closes_, 1);
  EXPECT_EQ(gameClicks_, 1);
}

TEST_F(AdVideoOverlayTest, KeepsMovingWhileTheGameIsPaused) {
  overlay_->Show("Skip", 5.0);
  Time::SetTimeScale(0.0f);
  Frame();
  // Taken after one frame, so the change looked for below comes from running frames and not from
  // showing the overlay.
  const std::vector<ColorRGBA> before = VideoColours();
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_NE(VideoColours(), before) << "the video froze with the time scale at 0";
}

}  // namespace
}  // namespace rs
