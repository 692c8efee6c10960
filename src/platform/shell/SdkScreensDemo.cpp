// The "sdk" demo: the desktop SDKs' screens over the ui demo, without any SDK behind them. The
// video counts down on unscaled time; its close button brings up the rating dialog, and any
// answer there starts the video again.

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/shell/BuiltInDemos.h"
#include "platform/shell/DemoArt.h"
#include "platform/ui/AdVideoOverlay.h"
#include "platform/ui/RatingDialog.h"

namespace rs {

namespace {

constexpr double kVideoSeconds = 5.0;

// Stands in for the ad network: runs the countdown of the video it shows.
class DemoAdClock : public Component {
  RS_COMPONENT(DemoAdClock)

 public:
  Ref<AdVideoOverlay> video;
  double secondsLeft = kVideoSeconds;

  void OnUpdate() override {
    AdVideoOverlay* overlay = video.Get();
    if (overlay == nullptr || !overlay->Showing() || secondsLeft <= 0.0) return;
    secondsLeft -= Time::UnscaledDeltaTime();
    overlay->SetSecondsLeft(secondsLeft);
  }
};

}  // namespace

bool BuildSdkScreensDemo(Scene& scene, std::string& error) {
  if (!BuildUiDemo(scene, error)) return false;
  AdVideoOverlayDef videoDef;
  videoDef.ballSprite = DemoArt::Disc();
  AdVideoOverlay* video = AdVideoOverlay::Create(scene, videoDef);
  RatingDialogDef dialogDef;
  dialogDef.starSprite = DemoArt::Star();
  RatingDialog* dialog = RatingDialog::Create(scene, dialogDef);
  auto* clock = scene.CreateObject("AdClock")->AddComponent<DemoAdClock>();
  clock->video = video;

  Ref<AdVideoOverlay> videoRef = video;
  Ref<RatingDialog> dialogRef = dialog;
  Ref<DemoAdClock> clockRef = clock;
  const auto restart = [videoRef, dialogRef, clockRef] {
    if (dialogRef) dialogRef->Hide();
    if (clockRef) clockRef->secondsLeft = kVideoSeconds;
    if (videoRef) videoRef->Show("demo", kVideoSeconds);
  };
  video->onClose = [videoRef, dialogRef, clockRef] {
    log::info("sdk demo: video closed {}", clockRef && clockRef->secondsLeft > 0.0 ? "early (no reward)" : "at its end");
    if (videoRef) videoRef->Hide();
    if (dialogRef) dialogRef->Show();
  };
  dialog->onRate = [restart](int stars) {
    log::info("sdk demo: rated {} stars", stars);
    restart();
  };
  dialog->onNotNow = [restart] {
    log::info("sdk demo: not now");
    restart();
  };
  video->Show("demo", kVideoSeconds);
  return true;
}

}  // namespace rs
