/*
 * Adds logging and an optional overlay to the simulated ad network, whose hooks report when a
 * video opens, ticks and closes.
 */
#include "platform/sdk/DesktopAdMediation.h"

#include "platform/core/Log.h"

namespace rs {

DesktopAdMediation::DesktopAdMediation(NotificationQueue& queue, AdsMode mode, const AdTimingDef& timing)
    : SimulatedAdMediation(queue, mode, timing) {
  log::info("ads: simulated network, mode {}", AdsModeName(mode));
}

void DesktopAdMediation::OnVideoShown(const std::string& placement, double secondsLeft) {
  log::info("ads: video '{}' opened, {:.1f} s", placement, secondsLeft);
  // Fixed when the video opens: a presenter set later gets no Update or Hide for a video it was
  // never shown.
  showing_ = presenter_;
  if (showing_ != nullptr) showing_->Show(placement, secondsLeft);
}

void DesktopAdMediation::OnVideoTick(double secondsLeft) {
  if (showing_ != nullptr && showing_ == presenter_) showing_->Update(secondsLeft);
}

void DesktopAdMediation::OnVideoHidden() {
  log::info("ads: video closed");
  if (showing_ != nullptr && showing_ == presenter_) showing_->Hide();
  showing_ = nullptr;
}

}  // namespace rs
