#pragma once
#include <memory>

#include "platform/sdk/DesktopAdMediation.h"
#include "platform/sdk/DesktopAnalytics.h"
#include "platform/sdk/DesktopHaptics.h"
#include "platform/sdk/DesktopPublisher.h"
#include "platform/sdk/DesktopRatingPrompt.h"
#include "platform/sdk/InstalledSdks.h"
#include "platform/sdk/SdkOptions.h"

namespace rs {

/// The desktop build's SDKs, installed in Sdks. The shell reaches the desktop-only parts through
/// it: the ad overlay and rating dialog presenters, the ads mode key.
class DesktopSdks : public InstalledSdks {
 public:
  /// Makes every desktop SDK from `options` and installs them; `engine` must outlive this object.
  DesktopSdks(const SdkOptions& options, Engine& engine);
  ~DesktopSdks() override;

  /// The installed SDKs, owned, valid as long as this object.
  DesktopPublisher& Publisher() { return *publisher_; }
  DesktopAdMediation& Ads() { return *ads_; }
  DesktopAnalytics& Analytics() { return *analytics_; }
  DesktopHaptics& Haptics() { return *haptics_; }
  DesktopRatingPrompt& Rating() { return *rating_; }

  /// Adds an in-game advertising service (the build has none by default); nullptr removes it.
  void SetInGameAdService(std::unique_ptr<InGameAdService> service);
  /// Switches the ad network to its next fault mode (a key of the shell); returns it.
  AdsMode CycleAdsMode() { return ads_->CycleMode(); }
  /// Why the event file could not be used, empty when it is in use.
  const std::string& AnalyticsError() const { return analyticsError_; }

 protected:
  void Tick(double now) override { ads_->Tick(now); }

 private:
  std::string analyticsError_;
  std::unique_ptr<DesktopPublisher> publisher_;
  std::unique_ptr<DesktopAdMediation> ads_;
  std::unique_ptr<DesktopAnalytics> analytics_;
  std::unique_ptr<DesktopHaptics> haptics_;
  std::unique_ptr<DesktopRatingPrompt> rating_;
  std::unique_ptr<InGameAdService> inGameAds_;
};

/// Makes the desktop SDKs from `options` and installs them in Sdks and in `engine`'s frame loop.
/// The result must be destroyed before `engine`.
std::unique_ptr<DesktopSdks> InstallDesktopSdks(const SdkOptions& options, Engine& engine);

}  // namespace rs
