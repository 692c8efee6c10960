#pragma once
#include "platform/sdk/AdOverlayPresenter.h"
#include "platform/sdk/SimulatedAdMediation.h"

namespace rs {

/// The desktop build's ad network: the simulated network of SimulatedAdMediation, drawn through
/// an AdOverlayPresenter when one is set (the video then waits for the close button after its
/// countdown). Without a presenter (headless, or before the interface sets one) the video runs on
/// the clock alone and closes by itself at its end; every step is logged.
class DesktopAdMediation : public SimulatedAdMediation {
 public:
  /// `queue` must outlive this object.
  DesktopAdMediation(NotificationQueue& queue, AdsMode mode, const AdTimingDef& timing);

  /// The overlay, not owned; nullptr to go back to the clock alone. It must outlive its setting.
  void SetPresenter(AdOverlayPresenter* presenter) { presenter_ = presenter; }
  /// The overlay set last, nullptr when none.
  AdOverlayPresenter* Presenter() const { return presenter_; }

 protected:
  void OnVideoShown(const std::string& placement, double secondsLeft) override;
  void OnVideoTick(double secondsLeft) override;
  void OnVideoHidden() override;
  bool WaitsForClose() const override { return showing_ != nullptr && showing_ == presenter_; }

 private:
  AdOverlayPresenter* presenter_ = nullptr;
  // The presenter that was shown the video, so a presenter swapped mid-video is not hidden.
  AdOverlayPresenter* showing_ = nullptr;
};

}  // namespace rs
