#pragma once
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/HapticsSdk.h"
#include "platform/sdk/InGameAdService.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/RatingPrompt.h"

namespace rs {

/// The SDKs in use, as game code reaches them. Installed at start-up by InstallDesktopSdks or, in
/// tests, InstallFakeSdks; the references stay valid until that installation is destroyed.
/// Using an SDK before anything is installed is a programming error (asserts in debug builds;
/// release builds log once and hand out inert stand-ins). Main thread only.
class Sdks {
 public:
  /// The installed SDKs; each reference is valid until the installation is destroyed.
  static PublisherSdk& Publisher();
  static AdMediationSdk& AdMediation();
  static AnalyticsSdk& Analytics();
  static HapticsSdk& Haptics();
  static RatingPrompt& Rating();
  /// The optional in-game advertising service; nullptr when the build has none (the default).
  static InGameAdService* InGameAds();
  /// True while an installation is in place.
  static bool Installed();

  /// The set an installation puts in place (every pointer but `inGameAds` must be set).
  struct Set {
    PublisherSdk* publisher = nullptr;
    AdMediationSdk* adMediation = nullptr;
    AnalyticsSdk* analytics = nullptr;
    HapticsSdk* haptics = nullptr;
    RatingPrompt* rating = nullptr;
    InGameAdService* inGameAds = nullptr;
  };
  /// Used by the installations (InstalledSdks); a default Set uninstalls.
  static void Install(const Set& set);
};

}  // namespace rs
