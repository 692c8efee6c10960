#pragma once
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/ui/AdVideoOverlay.h"
#include "platform/ui/RatingDialog.h"

#include <memory>

namespace rs {

class DesktopAdMediation;
class DesktopRatingPrompt;

/// The desktop SDKs' screens on the interface canvas: the simulated rewarded video (countdown,
/// close button) and the rating dialog (five stars, "Not now"). Attach() builds both in the
/// engine's scene and sets them as the presenters of the installed desktop ad network and rating
/// prompt; their buttons answer through DesktopAdMediation::CloseVideo() and
/// DesktopRatingPrompt::Rate() / NotNow(). While either shows, every press and drag belongs to
/// it: register this system after the UiSystem so that its input step runs last. Both run on
/// real time, so they work while the game's time scale is 0. Windowed runs only (headless, the
/// SDKs close their screens on the clock). Main thread.
class SdkOverlays : public EngineSystem {
 public:
  SdkOverlays();
  /// Detaches (see Detach).
  ~SdkOverlays() override;
  SdkOverlays(const SdkOverlays&) = delete;
  SdkOverlays& operator=(const SdkOverlays&) = delete;

  /// Builds the screens for the desktop SDKs installed in Sdks now; false (nothing built) when
  /// no desktop ad network or rating prompt is installed.
  bool Attach(Engine& engine);
  /// Takes the presenters back out of the SDKs, if those are still the installed ones (a dialog
  /// showing closes as "Not now"). Call before the SDKs are destroyed; safe after too, and twice.
  void Detach();

  /// Keeps the pointer from the game while a screen shows: at input sampling, and again after
  /// the SDK notifications of the frame (which may open a screen) before any game hook runs.
  void SampleInput(Engine& engine) override;
  void DeliverNotifications(Engine& engine) override;

  /// True while the video or the dialog shows.
  bool Showing() const;
  /// The screens, nullptr before Attach or once the scene is gone.
  AdVideoOverlay* Video() const { return video_.Get(); }
  RatingDialog* Dialog() const { return dialog_.Get(); }

  /// The installed desktop ad network and rating prompt, nullptr when Sdks holds other ones
  /// (test doubles) or none.
  static DesktopAdMediation* InstalledDesktopAds();
  static DesktopRatingPrompt* InstalledDesktopRating();

 private:
  class VideoPresenter;
  class DialogPresenter;

  std::unique_ptr<VideoPresenter> videoPresenter_;
  std::unique_ptr<DialogPresenter> dialogPresenter_;
  Ref<AdVideoOverlay> video_;
  Ref<RatingDialog> dialog_;
  DesktopAdMediation* ads_ = nullptr;
  DesktopRatingPrompt* rating_ = nullptr;
};

}  // namespace rs
