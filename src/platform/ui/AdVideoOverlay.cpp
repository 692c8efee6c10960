/*
 * Builds a full-screen imitation of a rewarded video and animates it. Create() assembles the whole
 * tree once and leaves it inactive; Show() restarts its state and turns it on, and Hide() only
 * turns it off again. Two times run separately: the caller feeds the countdown through
 * SetSecondsLeft(), while OnUpdate() advances a clock that moves just the gradient and the ball.
 * The widgets are kept as Ref handles and tested before use, so a missing one is skipped.
 */
#include "platform/ui/AdVideoOverlay.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFactory.h"

#include <cmath>
#include <string>

namespace rs {

namespace {

using L = ModalLayout;

constexpr float kBallSize = 170.0f;
constexpr ColorRGBA kPill{0.0f, 0.0f, 0.0f, 0.55f};
constexpr ColorRGBA kTrack{1.0f, 1.0f, 1.0f, 0.25f};
const std::string kEndCard = "Reward ready: close the video";

}  // namespace

AdVideoOverlay* AdVideoOverlay::Create(Scene& scene, const AdVideoOverlayDef& def) {
  SceneObject* root = UiFactory::CreateCanvas(scene, "AdVideoOverlay", def.sortOrder);
  auto* overlay = root->AddComponent<AdVideoOverlay>();
  overlay->gradientA_ = def.gradientA;
  overlay->gradientB_ = def.gradientB;

  ModalLayout::AddBlockingBackdrop(scene, *root, def.backdrop);
  overlay->BuildVideo(scene, *root, def);
  overlay->BuildChrome(scene, *root);
  root->SetActive(false);
  return overlay;
}

void AdVideoOverlay::BuildVideo(Scene& scene, SceneObject& parent, const AdVideoOverlayDef& def) {
  SceneObject* video = scene.CreateObject("Video", &parent);
  auto* rect = video->AddComponent<RectTransform>();
  // The middle 68% of the height, with 16% left free above and below; BuildChrome() pins the
  // progress bar to the same 0.16, so the two must change together.
  rect->anchorMin = Vec2{0.0f, 0.16f};
  rect->anchorMax = Vec2{1.0f, 0.84f};
  rect->sizeDelta = Vec2{0.0f};
  for (int i = 0; i < kBands; ++i) {
    const float bottom = static_cast<float>(i) / kBands;
    SceneObject* band = UiFactory::CreateElement(scene, *video, L::Band("Band", bottom, bottom + 1.0f / kBands));
    // Bands overlap by a unit so no seam of the backdrop shows between them.
    band->GetComponent<RectTransform>()->sizeDelta = Vec2{0.0f, 1.0f};
    bands_[i] = UiFactory::AddImage(*band, def.gradientA, 0);
    bands_[i]->raycastTarget = false;
  }

  SceneObject* ball = UiFactory::CreateElement(scene, *video, L::Pinned("Ball", {0.5f, 0.0f}, {0, 0}, {kBallSize, kBallSize}));
  // A radius of half the side turns the square into a circle, which is what shows when there is no
  // sprite.
  Image* ballImage = UiFactory::AddImage(*ball, def.ballColor, kBallSize * 0.5f);
  ballImage->SetSprite(def.ballSprite);
  ballImage->raycastTarget = false;
  ball_ = ball->GetComponent<RectTransform>();

  UiFactory::CreateLabel(scene, *video, L::Pinned("Title", {0.5f, 0.62f}, {0, 0}, {1100, 220}), {def.title, 150, ColorRGBA::White()});
  UiFactory::CreateLabel(scene, *video, L::Pinned("Tagline", {0.5f, 0.62f}, {0, -170}, {1100, 90}),
                         {"Roll it. Stack it. Play free!", 62, ColorRGBA{1, 1, 1, 0.9f}});
  placement_ = UiFactory::CreateLabel(scene, *video, L::Pinned("Placement", {0.5f, 0.0f}, {0, 40}, {1100, 60}),
                                      {"", 40, ColorRGBA{1, 1, 1, 0.7f}});
}

void AdVideoOverlay::BuildChrome(Scene& scene, SceneObject& parent) {
  SceneObject* pill = UiFactory::CreateElement(scene, parent, L::Pinned("Countdown", {0.0f, 1.0f}, {40, -70}, {760, 120}));
  UiFactory::AddImage(*pill, kPill, 60)->raycastTarget = false;
  countdown_ = UiFactory::CreateLabel(scene, *pill, L::Band("Text", 0.0f, 1.0f), {"", 60, ColorRGBA::White()});

  SceneObject* track = UiFactory::CreateElement(scene, parent, L::Pinned("Progress", {0.5f, 0.16f}, {0, -40}, {1100, 20}));
  UiFactory::AddImage(*track, kTrack, 10)->raycastTarget = false;
  SceneObject* fill = UiFactory::CreateStretched(scene, *track, "Fill");
  progress_ = UiFactory::AddImage(*fill, ColorRGBA{1.0f, 0.82f, 0.12f, 1.0f}, 10);
  progress_->fillMethod = FillMethod::Horizontal;
  progress_->raycastTarget = false;

  Button* close = UiFactory::CreateButton(scene, parent, L::Pinned("CloseButton", {1.0f, 1.0f}, {-40, -60}, {140, 140}),
                                          ColorRGBA{0.1f, 0.1f, 0.12f, 0.85f}, {"X", 72, ColorRGBA::White()});
  close->Owner().GetComponent<Image>()->cornerRadius = 70.0f;
  // The handler holds a Ref instead of a bare pointer and reads onClose at press time, so onClose
  // may be set or replaced after Create(). A press does not hide the overlay by itself.
  Ref<AdVideoOverlay> self = this;
  close->onClick = [self] {
    if (self && self->onClose) self->onClose();
  };
  close_ = close->Owner().GetComponent<RectTransform>();
}

void AdVideoOverlay::Show(std::string_view placement, double secondsLeft) {
  // Set before SetSecondsLeft() runs below, because the progress bar divides by it.
  duration_ = secondsLeft > 0.0 ? secondsLeft : 0.0;
  clock_ = 0.0f;
  // No real count is -1, so the label is rewritten even if this video starts on the number the
  // last one ended with.
  shownSeconds_ = -1;
  if (TextLabel* label = placement_.Get()) label->SetText(placement.empty() ? std::string() : "Placement: " + std::string(placement));
  Owner().SetActive(true);
  SetSecondsLeft(secondsLeft);
  // Poses the bands and the ball for clock 0 at once instead of leaving the previous run's pose
  // until the next update.
  Animate();
}

void AdVideoOverlay::SetSecondsLeft(double secondsLeft) {
  secondsLeft_ = secondsLeft > 0.0 ? secondsLeft : 0.0;
  // "Reward in 5" for the first second, as a player reads a countdown.
  const int whole = static_cast<int>(std::ceil(secondsLeft_ - 1e-6));
  if (whole != shownSeconds_) {
    shownSeconds_ = whole;
    if (TextLabel* label = countdown_.Get()) label->SetText(whole > 0 ? "Reward in " + std::to_string(whole) : kEndCard);
  }
  if (Image* bar = progress_.Get()) {
    // A 30-second video with 12 seconds left is filled to 1 - 12/30 = 0.6. A zero duration cannot
    // be divided by and shows a full bar.
    bar->SetFillAmount(duration_ > 0.0 ? static_cast<float>(1.0 - secondsLeft_ / duration_) : 1.0f);
  }
}

void AdVideoOverlay::Hide() { Owner().SetActive(false); }

bool AdVideoOverlay::Showing() const { return Owner().ActiveInHierarchy(); }

const std::string& AdVideoOverlay::CountdownText() const {
  // Static because the function returns a reference, which has to stay valid after the call.
  static const std::string kNone;
  const TextLabel* label = countdown_.Get();
  return label != nullptr ? label->Text() : kNone;
}

void AdVideoOverlay::OnUpdate() {
  // Unscaled: a game paused at time scale 0 still plays its ad.
  clock_ += Time::UnscaledDeltaTime();
  Animate();
}

void AdVideoOverlay::Animate() {
  for (int i = 0; i < kBands; ++i) {
    Image* band = bands_[i].Get();
    if (band == nullptr) continue;
    // Scaled to 0..1 for the blend. Neighbouring bands are 0.17 radians apart, so 36 of them span
    // 5.95, just under one full wave, and the colours repeat about every 3.7 seconds.
    const float wave = 0.5f + 0.5f * std::sin(clock_ * 1.7f + static_cast<float>(i) * 0.17f);
    band->SetColor(math::Lerp(gradientA_, gradientB_, wave));
  }
  if (RectTransform* ball = ball_.Get()) {
    // A ball bouncing along the bottom of the video, once across and back every four seconds.
    const float across = std::fabs(std::fmod(clock_ * 0.5f, 2.0f) - 1.0f);
    const float hop = std::fabs(std::sin(clock_ * 3.2f));
    // At clock 0 the ball is at x = 450, at 2 seconds at -450, and at 4 seconds back at 450. Each
    // half sine wave is one bounce of about a second, between y = 120 and 540.
    ball->SetAnchoredPosition(Vec2{(across - 0.5f) * 900.0f, 120.0f + hop * 420.0f});
  }
}

}  // namespace rs
