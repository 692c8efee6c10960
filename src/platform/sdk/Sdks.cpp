/*
 * Serves every SDK getter from one shared set of borrowed pointers, which Install replaces as a
 * whole. A getter whose pointer is null fails its check and falls back to a matching double from a
 * group built on first use. Install therefore has to run before the getters, and again with a
 * default set before the installed SDKs are destroyed.
 */
#include "platform/sdk/Sdks.h"

#include "platform/core/Log.h"
#include "platform/sdk/FakeAdMediation.h"
#include "platform/sdk/FakeAnalytics.h"
#include "platform/sdk/FakeHaptics.h"
#include "platform/sdk/FakePublisher.h"
#include "platform/sdk/FakeRatingPrompt.h"

namespace rs {

namespace {

Sdks::Set gSet;

// What a release build hands out when nothing was installed: doubles whose queue nobody delivers,
// so the game runs on without any SDK answering.
struct InertSdks {
  // Must stay first, with the contract second: members are built in declaration order and the
  // later ones take both.
  NotificationQueue queue;
  SdkContract contract{queue};
  FakePublisher publisher{queue, contract};
  FakeAdMediation ads{queue, contract, AdsMode::NoFill};
  FakeAnalytics analytics;
  FakeHaptics haptics;
  FakeRatingPrompt rating{queue, contract};
};

[[maybe_unused]] InertSdks& Inert() {
  static InertSdks inert;
  return inert;
}

}  // namespace

// The fallback is a callable so that the doubles are built only when the check fails.
template <class T, class Fallback>
T& InstalledOr(T* sdk, [[maybe_unused]] Fallback fallback) {
  RS_CHECK(sdk != nullptr, return fallback(), "SDKs used before InstallDesktopSdks or InstallFakeSdks");
  return *sdk;
}

PublisherSdk& Sdks::Publisher() {
  return InstalledOr(gSet.publisher, []() -> PublisherSdk& { return Inert().publisher; });
}
AdMediationSdk& Sdks::AdMediation() {
  return InstalledOr(gSet.adMediation, []() -> AdMediationSdk& { return Inert().ads; });
}
AnalyticsSdk& Sdks::Analytics() {
  return InstalledOr(gSet.analytics, []() -> AnalyticsSdk& { return Inert().analytics; });
}
HapticsSdk& Sdks::Haptics() {
  return InstalledOr(gSet.haptics, []() -> HapticsSdk& { return Inert().haptics; });
}
RatingPrompt& Sdks::Rating() {
  return InstalledOr(gSet.rating, []() -> RatingPrompt& { return Inert().rating; });
}

// Unchecked, because null is a valid answer here.
InGameAdService* Sdks::InGameAds() { return gSet.inGameAds; }

// One pointer is enough to test, since Install refuses partial sets.
bool Sdks::Installed() { return gSet.publisher != nullptr; }

void Sdks::Install(const Set& set) {
  const bool complete = set.publisher && set.adMediation && set.analytics && set.haptics && set.rating;
  const bool empty = !set.publisher && !set.adMediation && !set.analytics && !set.haptics && !set.rating;
  // A partial set, say four of the five, leaves the previous one in place.
  RS_CHECK(complete || empty, return, "an SDK set must name every SDK but the in-game ads, or none");
  gSet = set;
}

}  // namespace rs
