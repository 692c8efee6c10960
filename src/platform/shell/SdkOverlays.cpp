#include "platform/shell/SdkOverlays.h"

#include "platform/core/Log.h"
#include "platform/scene/Input.h"
#include "platform/sdk/DesktopAdMediation.h"
#include "platform/sdk/DesktopRatingPrompt.h"
#include "platform/sdk/Sdks.h"
#include "platform/shell/DemoArt.h"
#include "platform/ui/AdVideoOverlay.h"
#include "platform/ui/RatingDialog.h"

#include <string>

namespace rs {

class SdkOverlays::VideoPresenter : public AdOverlayPresenter {
 public:
  explicit VideoPresenter(AdVideoOverlay& overlay) : overlay_(&overlay) {}
  void Show(std::string_view placement, double secondsLeft) override {
    if (AdVideoOverlay* o = overlay_.Get()) o->Show(placement, secondsLeft);
  }
  void Update(double secondsLeft) override {
    if (AdVideoOverlay* o = overlay_.Get()) o->SetSecondsLeft(secondsLeft);
  }
  void Hide() override {
    if (AdVideoOverlay* o = overlay_.Get()) o->Hide();
  }

 private:
  Ref<AdVideoOverlay> overlay_;
};

class SdkOverlays::DialogPresenter : public RatingPresenter {
 public:
  explicit DialogPresenter(RatingDialog& dialog) : dialog_(&dialog) {}
  void Show() override {
    if (RatingDialog* d = dialog_.Get()) d->Show();
  }
  void Hide() override {
    if (RatingDialog* d = dialog_.Get()) d->Hide();
  }

 private:
  Ref<RatingDialog> dialog_;
};

SdkOverlays::SdkOverlays() = default;

SdkOverlays::~SdkOverlays() { Detach(); }

DesktopAdMediation* SdkOverlays::InstalledDesktopAds() {
  return Sdks::Installed() ? dynamic_cast<DesktopAdMediation*>(&Sdks::AdMediation()) : nullptr;
}

DesktopRatingPrompt* SdkOverlays::InstalledDesktopRating() {
  return Sdks::Installed() ? dynamic_cast<DesktopRatingPrompt*>(&Sdks::Rating()) : nullptr;
}

bool SdkOverlays::Attach(Engine& engine) {
  Detach();
  ads_ = InstalledDesktopAds();
  rating_ = InstalledDesktopRating();
  Scene& scene = engine.GetScene();
  if (ads_ != nullptr) {
    AdVideoOverlayDef def;
    def.ballSprite = DemoArt::Disc();
    AdVideoOverlay* video = AdVideoOverlay::Create(scene, def);
    DesktopAdMediation* ads = ads_;
    // Closing before the end forfeits the reward; the ad network decides that, not the overlay.
    video->onClose = [ads] {
      if (InstalledDesktopAds() == ads) ads->CloseVideo();
    };
    video_ = video;
    videoPresenter_ = std::make_unique<VideoPresenter>(*video);
    ads_->SetPresenter(videoPresenter_.get());
  }
  if (rating_ != nullptr) {
    RatingDialogDef def;
    def.starSprite = DemoArt::Star();
    RatingDialog* dialog = RatingDialog::Create(scene, def);
    DesktopRatingPrompt* rating = rating_;
    dialog->onRate = [rating](int stars) {
      if (InstalledDesktopRating() == rating) rating->Rate(stars);
    };
    dialog->onNotNow = [rating] {
      if (InstalledDesktopRating() == rating) rating->NotNow();
    };
    dialog_ = dialog;
    dialogPresenter_ = std::make_unique<DialogPresenter>(*dialog);
    rating_->SetPresenter(dialogPresenter_.get());
  }
  if (ads_ == nullptr && rating_ == nullptr) {
    log::debug("no desktop ad network or rating prompt installed: no SDK screens");
    return false;
  }
  return true;
}

void SdkOverlays::Detach() {
  // An SDK that is no longer installed is gone (or going): it must not be touched.
  if (ads_ != nullptr && InstalledDesktopAds() == ads_ && ads_->Presenter() == videoPresenter_.get()) {
    ads_->SetPresenter(nullptr);
  }
  if (rating_ != nullptr && InstalledDesktopRating() == rating_) rating_->SetPresenter(nullptr);
  ads_ = nullptr;
  rating_ = nullptr;
  if (AdVideoOverlay* video = video_.Get()) video->Hide();
  if (RatingDialog* dialog = dialog_.Get()) dialog->Hide();
  videoPresenter_.reset();
  dialogPresenter_.reset();
}

void SdkOverlays::SampleInput(Engine&) {
  // A drag that began before the screen opened must stop steering too, so the capture is renewed
  // every frame rather than only on a press.
  if (Showing()) Input::MutablePointer().capturedByUi = true;
}

void SdkOverlays::DeliverNotifications(Engine& engine) {
  // The installed SDKs deliver before this system (they were registered first), so a screen the
  // frame's notifications opened already holds the pointer when the game's hooks read it.
  SampleInput(engine);
}

bool SdkOverlays::Showing() const {
  const AdVideoOverlay* video = video_.Get();
  const RatingDialog* dialog = dialog_.Get();
  return (video != nullptr && video->Showing()) || (dialog != nullptr && dialog->Showing());
}

}  // namespace rs
